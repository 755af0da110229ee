/*
 * Queues actions under a lock and runs them from the component's Update. AddAction and DrainQueue
 * both go through the queue held by the current core context, while Awake registers the one
 * component that context keeps as its dispatcher.
 */
#include "sdk/core/ThreadDispatcher.h"

#include "base/Log.h"
#include "sdk/core/CoreContext.h"

namespace Tavro::Utilities {

using Tavro::Api::Core::CoreContext;

void ThreadDispatcher::Queue::Add(std::function<void()> action) {
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

std::function<void()> ThreadDispatcher::Queue::Take() {
    std::lock_guard lock(_mutex);
    // The empty function is what ends DrainQueue's loop; AddAction drops empty actions, so one
    // cannot stop a drain early.
    if (_actions.empty()) return {};
    auto action = std::move(_actions.front());
    _actions.pop_front();
    return action;
}

void ThreadDispatcher::AddAction(std::function<void()> action) {
    if (!action) return;
    auto queue = CoreContext::Current().dispatchQueue;
    queue->Add(std::move(action));
}

void ThreadDispatcher::DrainQueue() {
    auto queue = CoreContext::Current().dispatchQueue;
    while (auto action = queue->Take()) {
        try {
            // Take has released the lock by now, so an action may call AddAction itself without
            // deadlock.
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

// The live dispatcher is a weak handle: a destroyed one (a world that ended)
// reads as none and the next world makes its own.
ThreadDispatcher* ThreadDispatcher::Instance() { return CoreContext::Current().dispatcher.Get(); }

void ThreadDispatcher::Init() {
    if (Instance()) return;
    auto* object = engine::GameObject::Create("ThreadDispatcher");
    object->AddComponent<ThreadDispatcher>();
}

void ThreadDispatcher::Awake() {
    auto& live = CoreContext::Current().dispatcher;
    if (live && live.Get() != this) {
        // A second dispatcher removes its own object and leaves the registered one in place.
        engine::Destroy(gameObject());
        return;
    }
    live = engine::Ref<ThreadDispatcher>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void ThreadDispatcher::Update() { DrainQueue(); }

}  // namespace Tavro::Utilities
