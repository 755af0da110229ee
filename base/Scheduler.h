#pragma once
// Where continuations run. Each thread may have a current scheduler: the main
// thread's is the engine's main-thread queue; worker threads have none, so work
// resumed there runs inline.
//
// A coroutine that awaits a task on a thread with a scheduler comes back through
// that scheduler. The scheduler knows every such way back still open, so that
// when it ends (CancelContinuations, at the latest its destructor) it can end
// them itself: each waiting coroutine resumes at once, on the ending thread,
// with TaskCanceledException from its co_await, and a task completing later on
// another thread finds nothing to post and posts nothing. A continuation thus
// never runs after its scheduler, and never posts to one that is gone.
#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace base {

class IScheduler;

namespace detail {

class ScheduledResume;

// What a scheduler shares with the continuations due to run on it; outlives both.
struct SchedulerLink {
    std::mutex mutex;
    IScheduler* scheduler = nullptr;  // null once its continuations were canceled
    std::vector<std::weak_ptr<ScheduledResume>> pending;
    std::size_t pruneAt = 64;
};

// One coroutine's way back through a scheduler. It is resumed exactly once: by
// the completion of what it awaits (inline when that happens on the
// scheduler's own thread, else through Post), or by the scheduler's end.
class ScheduledResume : public std::enable_shared_from_this<ScheduledResume> {
public:
    ScheduledResume(std::coroutine_handle<> handle, std::shared_ptr<SchedulerLink> link, IScheduler* target)
        : _handle(handle), _link(std::move(link)), _target(target) {}

    // The awaited task completed (on any thread).
    void Fire();
    // The awaited task turned out complete before the way back was registered:
    // true when the awaiter may go on at once, false when a cancellation has
    // already taken the resume over.
    bool TakeBack();
    // The scheduler ended first: resumes the coroutine here, which then sees a cancellation.
    void Cancel();
    bool WasCanceled() const { return _state.load() == kCanceled; }

private:
    enum : int { kWaiting, kPosted, kRunning, kCanceled };
    bool Claim(int from, int to) { return _state.compare_exchange_strong(from, to); }

    std::coroutine_handle<> _handle;
    std::shared_ptr<SchedulerLink> _link;
    IScheduler* _target;  // compared only, never called: the link guards calls
    std::atomic<int> _state{kWaiting};
};

}  // namespace detail

class IScheduler {
public:
    IScheduler();
    // Cancels what is still waiting (see CancelContinuations). A scheduler whose
    // Post needs its own members calls CancelContinuations in its own destructor.
    virtual ~IScheduler();
    IScheduler(const IScheduler&) = delete;
    IScheduler& operator=(const IScheduler&) = delete;

    virtual void Post(std::function<void()> action) = 0;

    // Ends every task continuation still due to run here, posted or not: each
    // awaiting coroutine resumes now, on the calling thread, with
    // TaskCanceledException. Any await that would come back here later is
    // canceled at once. Call it on the scheduler's own thread while what those
    // coroutines touch is still alive. Idempotent.
    void CancelContinuations();

    // For base::Task: registers the way back of `handle`; null once this
    // scheduler's continuations were canceled.
    std::shared_ptr<detail::ScheduledResume> Schedule(std::coroutine_handle<> handle);

private:
    friend class SchedulerRef;
    std::shared_ptr<detail::SchedulerLink> _link;
};

// A scheduler to hand plain actions to later, from any thread, that may have
// ended by then: Post hands the action on while the scheduler lives (under the
// lock its end takes, so it cannot end in between) and drops it after.
class SchedulerRef {
public:
    SchedulerRef() = default;
    explicit SchedulerRef(IScheduler* scheduler) {
        if (scheduler) _link = scheduler->_link;
    }
    // False, and the action dropped, when there is no scheduler or it has ended.
    bool Post(std::function<void()> action) const;

private:
    std::shared_ptr<detail::SchedulerLink> _link;
};

IScheduler* CurrentScheduler();

// Where the calling thread hands the continuations of awaits made without a
// scheduler, instead of resuming them itself; null when it runs them inline.
IScheduler* CurrentHandOff();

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

// For the scope's life, a coroutine that awaited without a scheduler (so would
// resume on whichever thread completes what it awaits) and whose task completes
// on the calling thread is posted to `target` instead. A thread that must not
// run its callers' code, such as a transport thread, runs under one.
class HandOffScope {
public:
    explicit HandOffScope(IScheduler* target);
    ~HandOffScope();
    HandOffScope(const HandOffScope&) = delete;
    HandOffScope& operator=(const HandOffScope&) = delete;

private:
    IScheduler* _previous;
};

}  // namespace base
