#pragma once
// Hands work from any thread to the main thread: actions queued here run, in
// order, when the live dispatcher drains the queue once per frame. Actions
// queued during a drain run in the same drain.
#include <functional>

#include "engine/GameObject.h"

namespace Tavro::Utilities {

class ThreadDispatcher : public engine::Component {
public:
    // Any thread; actions queued before a dispatcher exists run in its first frame.
    static void AddAction(std::function<void()> action);

    // The per-frame drain. An action that throws ends this frame's drain (it is
    // logged); the actions behind it run from the next frame on.
    static void DrainQueue();

    // The start-up hook: makes the "ThreadDispatcher" object if no dispatcher
    // is alive in the current world.
    static void Init();
    static ThreadDispatcher* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Tavro::Utilities
