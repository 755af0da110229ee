#pragma once
// Shakes the battle camera on hits and blasts. One shake at a time: a request
// while a shake plays is dropped.
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders {

class CameraController : public engine::Component, public IInitializable {
public:
    engine::Tween _shakeTween;

    void Initialize() override;
    void Shake(float duration, float strength, int vibrato, float randomness);

    void PlayerHealthReduceAction(const EventArgsPtr&) { Shake(0.2f, 0.35f, 6, 60); }
    void PunchCamera(const EventArgsPtr&) { Shake(0.2f, 0.35f, 6, 60); }
    void PunchCameraBig(const EventArgsPtr&) { Shake(0.2f, 0.7f, 6, 50); }
    void PunchCameraVeryLow(const EventArgsPtr&) { Shake(0.1f, 0.1f, 3, 30); }
};

}  // namespace Game::Scripts::QuarryRaiders
