#pragma once
// base::Task<T>: an eagerly started coroutine result that can be completed from
// any thread and awaited any number of times.
//
// An awaiting coroutine captures the current scheduler of its thread and is
// resumed through it, so game code on the main thread always continues on the
// main thread. Runtime code that must not hop back awaits `task.ResumeInline()`.
// When that scheduler ends first, the await ends with TaskCanceledException on
// the scheduler's thread as it ends (see base/Scheduler.h), never later. An
// await made on a thread without a scheduler resumes on the completing thread,
// unless that thread hands such continuations off (base::HandOffScope).
// Blocking callers use Get()/Wait(); Get() rethrows the very exception object
// the task failed with.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/Scheduler.h"

namespace base {

template <typename T = void>
class Task;

namespace detail {

// Exactly one of the three: a coroutine resumed inline, one resumed through its
// scheduler, or a callback. `handOff` marks a coroutine that awaited without a
// scheduler (not through ResumeInline): a completing thread that hands such
// continuations off posts it rather than resuming it.
struct Continuation {
    std::coroutine_handle<> handle;
    std::shared_ptr<ScheduledResume> scheduled;
    std::function<void()> callback;
    bool handOff = false;
};

class TaskStateBase {
public:
    bool IsCompleted() const { return _completed.load(std::memory_order_acquire); }
    std::exception_ptr Error() const {
        std::lock_guard lock(_mutex);
        return _error;
    }
    void Wait() const {
        if (SpinUntilCompleted()) return;
        std::unique_lock lock(_mutex);
        _cv.wait(lock, [&] { return IsCompleted(); });
    }
    // Returns false when the task is already complete (the caller goes on at once).
    bool AddContinuation(Continuation c) {
        std::lock_guard lock(_mutex);
        if (IsCompleted()) return false;
        _continuations.push_back(std::move(c));
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        {
            std::lock_guard lock(_mutex);
            if (IsCompleted()) return false;
            _error = std::move(error);
            MarkDone();
        }
        RunContinuations();
        return true;
    }

protected:
    // Completes the task with `set` run under the lock; false if already complete.
    template <typename F>
    bool Complete(F&& set) {
        {
            std::lock_guard lock(_mutex);
            if (IsCompleted()) return false;
            set();
            MarkDone();
        }
        RunContinuations();
        return true;
    }
    void ThrowIfFailed() const {
        if (_error) std::rethrow_exception(_error);
    }

    mutable std::mutex _mutex;

private:
    // Waking a sleeping thread costs several microseconds, a good part of a whole
    // loopback request, and most blocking waits on the request path end sooner
    // than that. So a waiter first watches the flag for a short, bounded while
    // (the same span the transport thread stays awake) and only then sleeps.
    static constexpr auto kSpin = std::chrono::microseconds(100);

    bool SpinUntilCompleted() const {
        auto until = std::chrono::steady_clock::now() + kSpin;
        for (unsigned i = 1;; ++i) {
            if (IsCompleted()) return true;
            // Yielding rather than pausing: on a busy machine the thread that completes
            // the task may be waiting for this very core.
            std::this_thread::yield();
            if (i % 16 == 0 && std::chrono::steady_clock::now() >= until) return false;
        }
    }

    // Under _mutex, so a continuation added under it either sees the task done or is run.
    void MarkDone() { _completed.store(true, std::memory_order_release); }

    void RunContinuations() {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(_mutex);
            continuations.swap(_continuations);
        }
        _cv.notify_all();
        IScheduler* handOff = continuations.empty() ? nullptr : CurrentHandOff();
        for (auto& c : continuations) {
            if (c.callback) {
                c.callback();
            } else if (c.scheduled) {
                c.scheduled->Fire();
            } else if (c.handOff && handOff) {
                handOff->Post([h = c.handle] { h.resume(); });
            } else {
                c.handle.resume();
            }
        }
    }

    mutable std::condition_variable _cv;
    std::atomic<bool> _completed{false};  // set under _mutex, read without it too
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    template <typename U>
    bool TrySetResult(U&& value) {
        return Complete([&] { _value.emplace(std::forward<U>(value)); });
    }
    T Result() {
        Wait();
        ThrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>) {
            return *_value;
        } else {
            return std::move(*_value);
        }
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult() {
        return Complete([] {});
    }
    void Result() {
        Wait();
        ThrowIfFailed();
    }
};

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool resumeInline;
    std::shared_ptr<ScheduledResume> scheduled = {};
    bool schedulerEnded = false;

    bool await_ready() const { return state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h) {
        IScheduler* scheduler = resumeInline ? nullptr : CurrentScheduler();
        if (!scheduler) return state->AddContinuation({h, nullptr, {}, !resumeInline});
        scheduled = scheduler->Schedule(h);
        if (!scheduled) {  // the scheduler has ended, and with it every wait to come back to it
            schedulerEnded = true;
            return false;
        }
        // The frame may be resumed, even gone, once the continuation is registered: only locals from here.
        auto resume = scheduled;
        if (state->AddContinuation({{}, resume, {}})) return true;
        return !resume->TakeBack();
    }
    T await_resume() {
        if (schedulerEnded || (scheduled && scheduled->WasCanceled())) throw TaskCanceledException();
        return state->Result();
    }
};

template <typename T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->TrySetException(std::current_exception()); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value) {
        this->state->TrySetResult(std::forward<U>(value));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { state->TrySetResult(); }
};

}  // namespace detail

template <typename T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsFaulted() const { return IsCompleted() && State().Error() != nullptr; }
    bool IsCanceled() const {
        auto e = IsCompleted() ? State().Error() : nullptr;
        if (!e) return false;
        try {
            std::rethrow_exception(e);
        } catch (const TaskCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    bool IsCompletedSuccessfully() const { return IsCompleted() && State().Error() == nullptr; }
    std::exception_ptr Exception() const { return State().Error(); }

    // Blocks the calling thread until the task is complete. Never call these on
    // the main thread for a task that needs the main thread to finish.
    T Get() const { return StatePtr()->Result(); }
    void Wait() const { State().Wait(); }

    detail::TaskAwaiter<T> operator co_await() const { return {StatePtr(), false}; }
    // Awaiting this resumes on whatever thread completes the task.
    detail::TaskAwaiter<T> ResumeInline() const { return {StatePtr(), true}; }

    // Runs `callback` on the completing thread (at once if already complete).
    void OnCompleted(std::function<void()> callback) const {
        auto s = StatePtr();
        if (!s->AddContinuation({{}, nullptr, callback})) callback();
    }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetResult(std::move(value));
        return Task(s);
    }
    static Task FromException(std::exception_ptr error) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetException(std::move(error));
        return Task(s);
    }
    static Task Canceled() { return FromException(std::make_exception_ptr(TaskCanceledException())); }

private:
    const std::shared_ptr<detail::TaskState<T>>& StatePtr() const {
        if (!_state) throw InvalidOperationException("The task has no state.");
        return _state;
    }
    detail::TaskState<T>& State() const { return *StatePtr(); }

    std::shared_ptr<detail::TaskState<T>> _state;
};

inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->TrySetResult();
    return Task<void>(s);
}

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(state); }
}  // namespace detail

// A task completed by hand; the first result, error or cancellation wins.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    base::Task<T> Task() const { return base::Task<T>(_state); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return _state->TrySetResult(std::move(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return _state->TrySetResult();
    }
    bool TrySetException(std::exception_ptr error) { return _state->TrySetException(std::move(error)); }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledException())); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (!TrySetResult(std::move(value))) ThrowAlreadyCompleted();
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) ThrowAlreadyCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) ThrowAlreadyCompleted();
    }

private:
    [[noreturn]] static void ThrowAlreadyCompleted() {
        throw InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }
    std::shared_ptr<detail::TaskState<T>> _state;
};

void LogTaskFailure(const std::string& logTag, const std::exception_ptr& error);

// Lets a task run on unobserved: a failure is logged with `logTag`, never rethrown.
template <typename T>
void FireAndForget(const Task<T>& task, std::string logTag) {
    if (!task.IsValid()) return;
    task.OnCompleted([task, tag = std::move(logTag)] {
        auto error = task.Exception();
        if (error && !task.IsCanceled()) LogTaskFailure(tag, error);
    });
}

// Completes when every task has; fails with the first failure in list order.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace base
