#pragma once
// Where continuations run. Each thread may have a current scheduler: the main
// thread's is the engine's main-thread queue; worker threads have none, so work
// resumed there runs inline.
#include <functional>

namespace base {

class IScheduler {
public:
    virtual ~IScheduler() = default;
    virtual void Post(std::function<void()> action) = 0;
};

IScheduler* CurrentScheduler();

// Makes `scheduler` the calling thread's current scheduler for the scope's life.
class SchedulerScope {
public:
    explicit SchedulerScope(IScheduler* scheduler);
    ~SchedulerScope();
    SchedulerScope(const SchedulerScope&) = delete;
    SchedulerScope& operator=(const SchedulerScope&) = delete;

private:
    IScheduler* _previous;
};

}  // namespace base
