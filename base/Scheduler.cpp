/*
 * Brings waiting coroutines back through their scheduler, or ends their wait when it goes.
 * Schedule registers a resume in the shared link; completion and cancellation then compete for its
 * atomic state, and only the winner of a claim lets the coroutine go on. The scopes save and
 * restore per-thread pointers, so they nest.
 */
#include "base/Scheduler.h"

#include <algorithm>
#include <utility>

namespace base {
namespace {
thread_local IScheduler* tCurrent = nullptr;
thread_local IScheduler* tHandOff = nullptr;
}  // namespace

IScheduler* CurrentScheduler() { return tCurrent; }
IScheduler* CurrentHandOff() { return tHandOff; }

SchedulerScope::SchedulerScope(IScheduler* scheduler) : _previous(tCurrent) { tCurrent = scheduler; }
SchedulerScope::~SchedulerScope() { tCurrent = _previous; }

HandOffScope::HandOffScope(IScheduler* target) : _previous(tHandOff) { tHandOff = target; }
HandOffScope::~HandOffScope() { tHandOff = _previous; }

IScheduler::IScheduler() : _link(std::make_shared<detail::SchedulerLink>()) { _link->scheduler = this; }

IScheduler::~IScheduler() { CancelContinuations(); }

void IScheduler::CancelContinuations() {
    std::vector<std::weak_ptr<detail::ScheduledResume>> pending;
    {
        std::lock_guard lock(_link->mutex);
        // Cleared before any coroutine resumes, so a new Schedule gets null. The resuming happens
        // outside the lock because those coroutines may use this link again and its mutex is not
        // recursive.
        _link->scheduler = nullptr;
        pending.swap(_link->pending);
    }
    // Registration order, so coroutines unwind in the order they started waiting.
    for (auto& weak : pending)
        if (auto resume = weak.lock()) resume->Cancel();
}

std::shared_ptr<detail::ScheduledResume> IScheduler::Schedule(std::coroutine_handle<> handle) {
    auto resume = std::make_shared<detail::ScheduledResume>(handle, _link, this);
    std::lock_guard lock(_link->mutex);
    if (!_link->scheduler) return nullptr;
    auto& pending = _link->pending;
    // Expired entries are swept only at a threshold, which keeps appending cheap: 50 survivors set
    // the next sweep at 100, 10 set it at 64.
    if (pending.size() >= _link->pruneAt) {
        std::erase_if(pending, [](const auto& weak) { return weak.expired(); });
        _link->pruneAt = std::max<std::size_t>(64, pending.size() * 2);
    }
    pending.push_back(resume);
    return resume;
}

bool SchedulerRef::Post(std::function<void()> action) const {
    if (!_link) return false;
    std::lock_guard lock(_link->mutex);
    if (!_link->scheduler) return false;
    _link->scheduler->Post(std::move(action));
    return true;
}

namespace detail {

void ScheduledResume::Fire() {
    if (CurrentScheduler() == _target) {
        if (Claim(kWaiting, kRunning)) _handle.resume();
        return;
    }
    // Claimed and posted under the link's lock, so the scheduler cannot end in between:
    // either this posts to a live scheduler, or the scheduler's end has the resume.
    std::lock_guard lock(_link->mutex);
    if (!_link->scheduler || !Claim(kWaiting, kPosted)) return;
    // The action holds a strong reference because the pending list has only a weak one. If a
    // cancellation claims the posted state first, the action does nothing when it runs.
    _link->scheduler->Post([self = shared_from_this()] {
        if (self->Claim(kPosted, kRunning)) self->_handle.resume();
    });
}

bool ScheduledResume::TakeBack() { return Claim(kWaiting, kRunning); }

void ScheduledResume::Cancel() {
    // Waiting is tried first because a concurrent Fire can move it to posted between the two
    // claims; the reverse order could miss both.
    if (Claim(kWaiting, kCanceled) || Claim(kPosted, kCanceled)) _handle.resume();
}

}  // namespace detail
}  // namespace base
