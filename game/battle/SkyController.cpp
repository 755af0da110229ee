/*
 * Recolours the sky in answer to two battle events. Both handlers share one tween and the boss
 * flag: a hit starts a flash only when neither is in use, while a coming boss cancels the flash
 * and blocks further ones.
 */
#include "game/battle/SkyController.h"

#include "engine/render/RenderTweens.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"

namespace Game::Scripts::QuarryRaiders {

void SkyController::Initialize() {
    auto* bus = detail::Bus();
    if (!bus) return;
    bus->Register(EventTypes::PlayerHealthReduceAction, EventHandler::Of<&SkyController::PlayerHealthReduceAction>(this),
                  true);
    bus->Register(EventTypes::BossComing, EventHandler::Of<&SkyController::BossComing>(this), true);
}

void SkyController::BossComing(const EventArgsPtr&) {
    bossWaveActive = true;
    // A running flash has to stop first, because its second half would fade the sky back to the
    // default colour. The flag is set even without a renderer.
    skyTween.Kill();
    if (!skyRenderer) return;
    skyTween = engine::DOColor(*skyRenderer, skyAnimationColor, kBossTurnSeconds).SetEase(engine::Ease::InOutSine);
}

void SkyController::PlayerHealthReduceAction(const EventArgsPtr&) {
    // Hits that arrive during a flash are dropped, not queued, so rapid hits give one flash of 0.3
    // seconds at a time.
    if (bossWaveActive || skyTween.IsPlaying() || !skyRenderer) return;
    auto flash = engine::Tweens::CreateSequence();
    flash.Append(engine::DOColor(*skyRenderer, skyAnimationColor, kFlashHalfSeconds).SetEase(engine::Ease::InOutSine));
    flash.Append(engine::DOColor(*skyRenderer, skyDefaultColor, kFlashHalfSeconds).SetEase(engine::Ease::InOutSine));
    flash.SetLink(engine::Ref<SkyController>(this));
    skyTween = flash;
}

}  // namespace Game::Scripts::QuarryRaiders
