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
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (...) {
            LogError("[MainThreadQueue] " + DescribeException(std::current_exception()));
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

}  // namespace base
