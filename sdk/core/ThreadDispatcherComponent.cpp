// The engine side of the dispatcher: one live component drains the queue.
#include "sdk/core/ThreadDispatcher.h"

namespace Tavro::Utilities {

namespace {
// The live dispatcher; a weak handle, so a destroyed one (a world that ended)
// reads as none and the next world makes its own.
engine::Ref<ThreadDispatcher> s_instance;
}  // namespace

ThreadDispatcher* ThreadDispatcher::Instance() { return s_instance.Get(); }

void ThreadDispatcher::Init() {
    if (s_instance) return;
    auto* object = engine::GameObject::Create("ThreadDispatcher");
    object->AddComponent<ThreadDispatcher>();
}

void ThreadDispatcher::Awake() {
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s_instance = engine::Ref<ThreadDispatcher>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void ThreadDispatcher::Update() { DrainQueue(); }

void ThreadDispatcher::OnDestroy() {}

}  // namespace Tavro::Utilities
