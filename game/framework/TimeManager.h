#pragma once
// Sets the engine's time scale at once or eases it there on the unscaled clock
// (so an ease towards 0 still finishes).
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Engine;
}

class TimeManager {
public:
    // Stops a running ease (without finishing it) and sets the scale.
    static void SetTime(float timeScale);
    // Stops a running ease and eases from the current scale to `timeScale`.
    static void SetTime(float timeScale, float duration, engine::Ease ease);
    // The running ease of the current world, or an empty handle.
    static engine::Tween& timeTween();
};
