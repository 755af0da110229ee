#include "base/MainThreadQueue.h"

#include "base/Errors.h"
#include "base/Log.h"

namespace base {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    // Most frames have nothing queued, and even an empty deque allocates, so the
    // batch is only made once there is something to run.
    std::unique_lock lock(_mutex);
    if (_actions.empty()) return 0;
    std::deque<std::function<void()>> batch;
    batch.swap(_actions);
    lock.unlock();
    for (auto& action : batch) {
        try {
            action();
        } catch (...) {
            LogError("[" + _logTag + "] " + DescribeException(std::current_exception()));
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

}  // namespace base
