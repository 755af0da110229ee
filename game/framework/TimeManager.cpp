/*
 * Changes the engine's time scale at once or through a tween, with one tween handle kept per
 * engine world. Both setters kill the stored tween first, because an ease left running would
 * overwrite the new scale on its next update.
 */
#include "game/framework/TimeManager.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace {
// The ease belongs to its world, so a new world starts without one.
struct TimeTweenHolder {
    explicit TimeTweenHolder(engine::Engine&) {}
    engine::Tween tween;
};
}  // namespace

// Returned by reference, so that assigning a new ease in SetTime stores it for the next kill.
engine::Tween& TimeManager::timeTween() { return engine::World().Service<TimeTweenHolder>().tween; }

void TimeManager::SetTime(float timeScale) {
    timeTween().Kill(false);
    engine::Time::timeScale(timeScale);
}

void TimeManager::SetTime(float timeScale, float duration, engine::Ease ease) {
    auto& tween = timeTween();
    tween.Kill(false);
    tween = engine::Tweens::To([] { return engine::Time::timeScale(); },
                               [](float v) { engine::Time::timeScale(v); }, timeScale, duration)
                .SetEase(ease)
                .SetUpdate(engine::Clock::Unscaled);
}
