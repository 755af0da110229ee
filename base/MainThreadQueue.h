#pragma once
// Actions queued from any thread and run on the main thread, once per frame.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "base/Scheduler.h"

namespace base {

class MainThreadQueue : public IScheduler {
public:
    // `logTag` heads the error line of an action that throws.
    explicit MainThreadQueue(std::string logTag = "MainThreadQueue") : _logTag(std::move(logTag)) {}
    // Task continuations still due here end first, with a cancellation, while the
    // queue can still take what they post.
    ~MainThreadQueue() override { CancelContinuations(); }

    void Enqueue(std::function<void()> action);
    void Post(std::function<void()> action) override { Enqueue(std::move(action)); }

    // Runs the actions queued before the drain began; what they queue runs at the
    // next drain, so a continuation chain can never stall a frame. An action that
    // throws is logged and the drain goes on. Returns how many actions ran.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    std::string _logTag;
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _actions;
};

}  // namespace base
