#pragma once
// The scale punch of panels, buttons and texts. Runs on the unscaled clock so
// that it plays while the game is paused.
#include "engine/Component.h"
#include "engine/tween/Tween.h"

class PunchAnim : public engine::Component {
public:
    float punch = 0.1f;
    float duration = 0.3f;
    int vibrato = 6;
    engine::Tween punchTween;

    void Punch(float delay = 0.0f) { PunchActive(delay); }
    void PunchActive(float delay);
    // Stops a running punch at its end (scale restored).
    void TweenKill();
};
