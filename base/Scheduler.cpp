#include "base/Scheduler.h"

namespace base {
namespace {
thread_local IScheduler* tCurrent = nullptr;
}

IScheduler* CurrentScheduler() { return tCurrent; }

SchedulerScope::SchedulerScope(IScheduler* scheduler) : _previous(tCurrent) { tCurrent = scheduler; }
SchedulerScope::~SchedulerScope() { tCurrent = _previous; }

}  // namespace base
