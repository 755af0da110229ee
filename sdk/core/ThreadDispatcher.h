#pragma once
// Hands work from any thread to the main thread: actions queued here run, in
// order, when the live dispatcher drains the queue once per frame. Actions
// queued during a drain run in the same drain.
#include <deque>
#include <functional>
#include <mutex>

#include "engine/GameObject.h"

namespace Tavro::Utilities {

class ThreadDispatcher : public engine::Component {
public:
    // The first-in, first-out queue of the core context: any thread adds, the main thread takes.
    class Queue {
    public:
        void Add(std::function<void()> action);
        // The head, or an empty action when the queue is empty.
        std::function<void()> Take();

    private:
        std::mutex _mutex;
        std::deque<std::function<void()>> _actions;
    };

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
};

}  // namespace Tavro::Utilities
