#include "sdk/core/ThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "base/Log.h"

namespace Tavro::Utilities {

namespace {
std::mutex g_queueMutex;
std::deque<std::function<void()>> g_invokeQueue;
}  // namespace

void ThreadDispatcher::AddAction(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(g_queueMutex);
    g_invokeQueue.push_back(std::move(action));
}

void ThreadDispatcher::DrainQueue() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(g_queueMutex);
            if (g_invokeQueue.empty()) return;
            action = std::move(g_invokeQueue.front());
            g_invokeQueue.pop_front();
        }
        try {
            action();
        } catch (const std::exception& e) {
            base::LogError(std::string("[ThreadDispatcher] ") + e.what());
            return;
        } catch (...) {
            base::LogError("[ThreadDispatcher] unknown error");
            return;
        }
    }
}

}  // namespace Tavro::Utilities
