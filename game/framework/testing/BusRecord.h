#pragma once
// Test support: every raise of the game's bus with the unscaled time it came
// at. Hand Observer() to the bus (EventManager::raiseObserver) or to the
// game's trace (BusTrace::onRaise).
#include <vector>

#include "engine/Time.h"
#include "game/framework/EventManager.h"

namespace Game::Scripts::Framework::fixtures {

struct BusRecord {
    struct Raise {
        EventTypes type;
        float at;
    };
    std::vector<Raise> raised;

    EventManager::RaiseObserver Observer() {
        return [this](EventTypes type, const EventArgsPtr&) { raised.push_back({type, engine::Time::unscaledTime()}); };
    }
    int Count(EventTypes type) const {
        int n = 0;
        for (const auto& r : raised) n += r.type == type;
        return n;
    }
    // When `type` was raised last; -1 when it never was.
    float Last(EventTypes type) const {
        for (auto it = raised.rbegin(); it != raised.rend(); ++it)
            if (it->type == type) return it->at;
        return -1.0f;
    }
};

}  // namespace Game::Scripts::Framework::fixtures
