/*
 * Animates the egg with tweens on separate transforms: the parent carries the position, the egg
 * and the shadow their own scale. Stage0Action ends in Landed, which plays the effects and reports
 * back after a wait; Stage1Action is a separate call that starts from wherever the egg then is.
 * Every tween is linked to this component, so none is meant to outlast it.
 */
#include "game/ui/tutorial/PetTutorialObjectController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"

namespace Game::Scripts::QuarryRaiders::UI {

void PetTutorialObjectController::Stage0Action(std::function<void()> completedAction) {
    const auto self = engine::Ref<PetTutorialObjectController>(this);
    if (shadowTransform) shadowTransform->localScale(engine::Vector3::zero());
    gameObject()->SetActive(true);
    if (eggTransform) engine::DOScale(*eggTransform, 1.0f, kFallSeconds).SetLink(self);
    if (eggParentTransform && jumpTransform1) {
        engine::DOMove(*eggParentTransform, jumpTransform1->position(), kFallSeconds)
            .SetEase(engine::Ease::InBack)
            .SetLink(self)
            .OnComplete([self, completedAction = std::move(completedAction)] {
                if (self) self->Landed(completedAction);
            });
    } else {
        // With no parent or landing point there is nothing to move, but the landing still runs so
        // that the caller's callback is reached.
        Landed(completedAction);
    }
    // The shadow starts 0.2 s late and takes 0.7 s, so it reaches full size at 0.9 s, shortly
    // after the egg lands.
    if (shadowTransform)
        engine::DOScale(*shadowTransform, kShadowScale, kFallSeconds).SetEase(engine::Ease::InBack).SetDelay(kShadowDelay).SetLink(self);
}

void PetTutorialObjectController::Landed(const std::function<void()>& completedAction) {
    const engine::Vector3 at = jumpTransform1 ? jumpTransform1->position() : transform().position();
    detail::PlayParticle(ParticlePoolID::MeteorExplosion, at, kBurstScale);
    detail::Raise(EventTypes::PunchCameraBig);
    // The callback is copied into the lambda because the reference passed in need not live until
    // the wait is over.
    engine::Tweens::DelayedCall(kLandedWait, [completedAction] {
        if (completedAction) completedAction();
    }, engine::Clock::Unscaled).SetLink(engine::Ref<PetTutorialObjectController>(this));
}

void PetTutorialObjectController::Stage1Action() {
    if (!jumpTransform2) return;
    const auto self = engine::Ref<PetTutorialObjectController>(this);
    if (eggParentTransform)
        engine::DOJump(*eggParentTransform, jumpTransform2->position(), kJumpPower, 1, kJumpSeconds)
            .SetEase(engine::Ease::OutSine)
            .SetLink(self);
    if (eggTransform) engine::DOScale(*eggTransform, jumpTransform2->localScale(), kJumpSeconds).SetEase(engine::Ease::OutSine).SetLink(self);
    if (shadowTransform) {
        auto* shadow = shadowTransform;
        // Shrinking and growing back take half the jump each, 0.5 s and 0.5 s, so the shadow is
        // whole again when the egg arrives.
        engine::DOScale(*shadow, 0.0f, kJumpSeconds / 2).SetLink(self).OnComplete([self, shadow] {
            if (self) engine::DOScale(*shadow, kShadowScale, kJumpSeconds / 2).SetLink(self);
        });
    }
}

}  // namespace Game::Scripts::QuarryRaiders::UI
