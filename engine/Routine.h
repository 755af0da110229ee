#pragma once
// Frame-bound asynchrony on the main thread.
//
// `engine::Routine` is the coroutine type of component routines, started with
// `component->StartCoroutine(SomeRoutine())`. It runs at once up to its first
// wait and then in the frame's routine phase. A routine belongs to its
// component: destroying the component (or deactivating its object) stops it,
// and an exception that reaches a routine's root is logged, never rethrown.
// Routines may await other Routines (run as children), base::Task values
// (resumed at the next main-queue drain) and the frame awaiters below.
//
// The frame awaiters also work inside base::Task coroutines on the main thread;
// there they are not owned by any component, and a cancellation token may be
// passed so that the awaiting task fails with base::TaskCanceledException.
// When the world ends, task coroutines still waiting on it fail the same way.
//
// Ordering: a wait never completes in the frame it was made in; within a
// frame, due waits and timers run in the order they were created.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/Cancellation.h"
#include "base/Errors.h"
#include "base/Task.h"
#include "engine/Time.h"

namespace engine {

class Component;

namespace detail {

// One started routine: its root frame and the component that owns it.
struct RoutineRun {
    std::coroutine_handle<> root;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    bool running = false;  // inside a resume of this run right now
    bool stopped = false;  // stop requested; the frame goes at the next safe point
    bool done = false;     // the root body returned
};

struct WaitResult {
    bool value = true;  // WaitUntil with a time-out: false when it timed out
    bool canceled = false;
    std::exception_ptr error;  // thrown by a predicate
};

enum class WaitKind { NextFrame, Delay, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    Clock clock = Clock::Game;
    std::int64_t due = -1;  // Delay: due time; Until: time-out time or -1 for none
    const std::function<bool()>* predicate = nullptr;
    std::coroutine_handle<> handle;
    std::shared_ptr<RoutineRun> run;  // owning routine, or null for a task coroutine
    base::CancellationToken token;
    WaitResult* result = nullptr;
};

// Registers a wait with the current world; drops it when its routine is stopping.
void RegisterWait(WaitRequest request);
// Resumes `handle` (a frame of `run`) and tidies the run up when it ends or was stopped.
void ResumeRun(const std::shared_ptr<RoutineRun>& run, std::coroutine_handle<> handle);
// A callback (safe from any thread) that resumes `handle` at the next main-queue drain
// if `run` is still going then.
std::function<void()> MainThreadResumer(std::weak_ptr<RoutineRun> run, std::coroutine_handle<> handle);
void LogRoutineFailure(const std::exception_ptr& error);
std::int64_t NowMicros(Clock clock);

template <typename T>
struct IsTask : std::false_type {};
template <typename T>
struct IsTask<base::Task<T>> : std::true_type {};

template <typename T>
struct RoutineTaskAwaiter;

struct TimerState {
    bool active = true;
};

// Counts cancels of pending timers, by a handle or by the owner finishing.
// The routine phase reads the timers' own flags (each one a heap object of its
// own) only when a cancel came since its last pass. It lives outside any world
// so that a handle outliving its world can still cancel safely.
inline std::uint64_t timerCancels = 0;

inline void CancelTimer(TimerState& timer) {
    if (!timer.active) return;
    timer.active = false;
    ++timerCancels;
}

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::shared_ptr<detail::RoutineRun> run;
        std::coroutine_handle<> continuation;  // the parent routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.run) p.run->done = true;
                if (p.error) detail::LogRoutineFailure(p.error);
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <typename T>
        detail::RoutineTaskAwaiter<T> await_transform(const base::Task<T>& task);
        template <typename A>
            requires(!detail::IsTask<std::remove_cvref_t<A>>::value)
        A&& await_transform(A&& awaitable) noexcept {
            return std::forward<A>(awaitable);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the frame over (to the engine when started).
    Handle Release() { return std::exchange(_handle, {}); }

    // `co_await Child()` inside a routine runs the child to its end first; the
    // child's exception is rethrown in the parent.
    struct ChildAwaiter {
        Handle child;
        ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().continuation = parent;
            child.promise().run = parent.promise().run;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter(Release()); }

private:
    Handle _handle;
};

namespace detail {

template <typename T>
struct RoutineTaskAwaiter {
    base::Task<T> task;
    bool await_ready() const { return task.IsCompleted(); }
    void await_suspend(Routine::Handle h) {
        task.OnCompleted(MainThreadResumer(h.promise().run, h));
    }
    T await_resume() { return task.Get(); }
};

}  // namespace detail

template <typename T>
detail::RoutineTaskAwaiter<T> Routine::promise_type::await_transform(const base::Task<T>& task) {
    return {task};
}

namespace detail {

template <typename P>
std::shared_ptr<RoutineRun> RunOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_same_v<P, Routine::promise_type>) {
        return h.promise().run;
    } else {
        (void)h;
        return nullptr;
    }
}

}  // namespace detail

class NextFrameAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitRequest r;
        r.kind = detail::WaitKind::NextFrame;
        r.handle = h;
        r.run = detail::RunOf(h);
        r.result = &_result;
        detail::RegisterWait(std::move(r));
    }
    void await_resume() const {
        if (_result.canceled) throw base::TaskCanceledException();
    }

private:
    detail::WaitResult _result;
};

class DelayAwaiter {
public:
    DelayAwaiter(std::int64_t micros, Clock clock, base::CancellationToken token)
        : _micros(micros), _clock(clock), _token(std::move(token)) {}
    bool await_ready() const { return _token.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitRequest r;
        r.kind = detail::WaitKind::Delay;
        r.clock = _clock;
        r.due = detail::NowMicros(_clock) + _micros;
        r.handle = h;
        r.run = detail::RunOf(h);
        r.token = _token;
        r.result = &_result;
        detail::RegisterWait(std::move(r));
    }
    void await_resume() const {
        if (_result.canceled || _token.IsCancellationRequested()) throw base::TaskCanceledException();
    }

private:
    std::int64_t _micros;
    Clock _clock;
    base::CancellationToken _token;
    detail::WaitResult _result;
};

// Waits until `predicate` is true, checking it now and then once per frame in
// the routine phase. With a time-out, yields true when the predicate held and
// false when the time-out ran out first (checked in that order each frame).
class WaitUntilAwaiter {
public:
    WaitUntilAwaiter(std::function<bool()> predicate, std::int64_t timeoutMicros, Clock clock,
                     base::CancellationToken token)
        : _predicate(std::move(predicate)), _timeout(timeoutMicros), _clock(clock), _token(std::move(token)) {}
    bool await_ready() {
        if (_token.IsCancellationRequested()) return true;
        try {
            if (_predicate()) return true;
        } catch (...) {
            _result.error = std::current_exception();
            return true;
        }
        if (_timeout == 0) {
            _result.value = false;
            return true;
        }
        return false;
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitRequest r;
        r.kind = detail::WaitKind::Until;
        r.clock = _clock;
        r.due = _timeout < 0 ? -1 : detail::NowMicros(_clock) + _timeout;
        r.predicate = &_predicate;
        r.handle = h;
        r.run = detail::RunOf(h);
        r.token = _token;
        r.result = &_result;
        detail::RegisterWait(std::move(r));
    }
    bool await_resume() const {
        if (_result.error) std::rethrow_exception(_result.error);
        if (_result.canceled || _token.IsCancellationRequested()) throw base::TaskCanceledException();
        return _result.value;
    }

private:
    std::function<bool()> _predicate;
    std::int64_t _timeout;  // -1: none
    Clock _clock;
    base::CancellationToken _token;
    detail::WaitResult _result;
};

// Resumes in the routine phase of the next frame.
inline NextFrameAwaiter NextFrame() { return {}; }
// Resumes in the first frame whose clock reads at least now + seconds.
inline DelayAwaiter Delay(float seconds, Clock clock = Clock::Game, base::CancellationToken token = {}) {
    return {SecondsToMicros(seconds), clock, std::move(token)};
}
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, base::CancellationToken token = {}) {
    return {std::move(predicate), -1, Clock::Game, std::move(token)};
}
// `co_await` yields bool: true when the predicate held, false on time-out.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, float timeoutSeconds, Clock clock = Clock::Game,
                                  base::CancellationToken token = {}) {
    return {std::move(predicate), SecondsToMicros(timeoutSeconds), clock, std::move(token)};
}
inline WaitUntilAwaiter WaitWhile(std::function<bool()> predicate, base::CancellationToken token = {}) {
    return {[p = std::move(predicate)] { return !p(); }, -1, Clock::Game, std::move(token)};
}

// A started routine, as returned by StartCoroutine. Awaiting it (in a routine
// or a task) waits until it has ended or was stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineRun> run) : _run(std::move(run)) {}
    bool IsRunning() const {
        auto r = _run.lock();
        return r && !r->done && !r->stopped;
    }
    explicit operator bool() const { return !_run.expired(); }
    WaitUntilAwaiter operator co_await() const {
        return WaitUntil([run = _run] {
            auto r = run.lock();
            return !r || r->done || r->stopped;
        });
    }
    const std::weak_ptr<detail::RoutineRun>& Run() const { return _run; }

private:
    std::weak_ptr<detail::RoutineRun> _run;
};

// A component timer; Dispose() cancels it. Copies share the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<detail::TimerState> state) : _state(std::move(state)) {}
    void Dispose() {
        if (_state) detail::CancelTimer(*_state);
    }
    bool IsActive() const { return _state && _state->active; }

private:
    std::shared_ptr<detail::TimerState> _state;
};

}  // namespace engine
