/*
 * Connects four battle events to Shake, which moves the camera with a single tween held in
 * `_shakeTween`. That handle is the only state: while it plays, further requests return at once,
 * whatever their strength.
 */
#include "game/battle/CameraController.h"

#include "engine/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"

namespace Game::Scripts::QuarryRaiders {

void CameraController::Initialize() {
    auto* bus = detail::Bus();
    if (!bus) return;
    bus->Register(EventTypes::PlayerHealthReduceAction, EventHandler::Of<&CameraController::PlayerHealthReduceAction>(this),
                  true);
    bus->Register(EventTypes::PunchCamera, EventHandler::Of<&CameraController::PunchCamera>(this), true);
    bus->Register(EventTypes::PunchCameraBig, EventHandler::Of<&CameraController::PunchCameraBig>(this), true);
    bus->Register(EventTypes::PunchCameraVeryLow, EventHandler::Of<&CameraController::PunchCameraVeryLow>(this), true);
}

void CameraController::Shake(float duration, float strength, int vibrato, float randomness) {
    // Letting a second shake start from a displaced camera would make it take that offset as its
    // rest position.
    if (_shakeTween.IsActive() && _shakeTween.IsPlaying()) return;
    engine::Ref<CameraController> self(this);
    _shakeTween = engine::DOShakePosition(transform(), duration, strength, vibrato, randomness, true)
                      .OnComplete([self] {
                          // Dropping the finished tween leaves an empty handle, so the next
                          // request gets through.
                          if (self) self->_shakeTween = {};
                      })
                      .SetLink(self);
}

}  // namespace Game::Scripts::QuarryRaiders
