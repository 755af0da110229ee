/*
 * Drives one pooled currency drop from its pop-out to its return to the pool. CurrencyDrop
 * restarts a reused object, scales it up while it hops to a landing point, and hands it to the
 * drop manager when that sequence completes. MoveToCollectArea later flies it to a target, reports
 * the arrival and then gives the object back. The pool's return signal runs ResetAction, which
 * stops both tweens and hides the sprite until the next CurrencyDrop.
 */
#include "game/battle/CurrencyDropObject.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CurrencyDropManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/data/SpriteDataContainer.h"

namespace Game::Scripts::QuarryRaiders::CurrencyDrop {

engine::Sprite CurrencySprite(int currencyID) {
    using FightSystem::SpriteType;
    const SpriteType type = currencyID == 0 ? SpriteType::Gold : currencyID == 1 ? SpriteType::GemGreen : SpriteType::GemPurple;
    auto* data = detail::Data();
    // Without data or a sprite table the result is an empty sprite, and nothing is logged.
    if (!data || !data->spriteDataContainer) return {};
    try {
        return engine::Sprite(data->spriteDataContainer->GetSpriteData(type).sprite);
    } catch (const std::exception& e) {
        base::LogError(std::string("[CurrencyDrop] No sprite for currency ") + std::to_string(currencyID) + ": " + e.what());
        return {};
    }
}

void CurrencyDropObject::CurrencyDrop(engine::Vector3 position, int currency, int value) {
    // The object is reused many times, so the reset handler is connected once; connecting it on
    // each drop would stack up handlers.
    if (!initialized && gameObjectPoolElement) {
        gameObjectPoolElement->onGoBackToPoolAction.Connect([self = engine::Ref<CurrencyDropObject>(this)] {
            if (self) self->ResetAction();
        });
        initialized = true;
    }
    _moveTween.Kill();
    _seq.Kill();
    currencyID = currency;
    currencyValue = value;
    auto& t = transform();
    if (spriteRenderer) spriteRenderer->sprite = CurrencySprite(currency);
    t.position(position);
    t.localScale(engine::Vector3::zero());
    if (spriteRenderer) spriteRenderer->enabled(true);

    const float offset = engine::Random::Range(-horizontalOffsetMax, horizontalOffsetMax);
    // The clamp comes after the offset: with the default limits, a drop from x 5.5 with offset 1.2
    // lands at 6, not 6.7.
    const engine::Vector3 landing(engine::Mathf::Clamp(position.x + offset, xClampMin, xClampMax), position.y - 0.5f,
                                  position.z);
    engine::Ref<CurrencyDropObject> self(this);
    _seq = engine::Tweens::CreateSequence();
    _seq.Append(engine::DOScale(t, 1.0f, scaleDuration).SetEase(scaleEase));
    // Joined, so the hop runs alongside the scaling and the sequence ends with the longer of the
    // two, 0.45 s by default.
    _seq.Join(engine::DOJump(t, landing, jumpPower, 1, jumpDuration).SetEase(jumpEase));
    _seq.OnComplete([self] {
        if (self && CurrencyDropManager::Instance) CurrencyDropManager::Instance->CurrencyDropObjectAdded(self.Get());
    });
    _seq.SetLink(self);
}

void CurrencyDropObject::MoveToCollectArea(engine::Transform& targetTransform, float delay,
                                           std::function<void()> completedAction) {
    _moveTween.Kill();
    engine::Ref<CurrencyDropObject> self(this);
    // The end point is read once, here; a target that moves later is not followed.
    _moveTween = engine::DOMove(transform(), targetTransform.position(), kFlightSeconds)
                     .SetDelay(delay)
                     .SetEase(engine::Ease::InOutSine)
                     .OnComplete([self, done = std::move(completedAction)] {
                         // Arrival is reported first, because going back to the pool resets the
                         // drop.
                         if (done) done();
                         if (self && self->gameObjectPoolElement) self->gameObjectPoolElement->GoBackToPool();
                     })
                     .SetLink(self);
}

void CurrencyDropObject::ResetAction() {
    _seq.Kill();
    _moveTween.Kill();
    if (spriteRenderer) spriteRenderer->enabled(false);
    transform().localScale(engine::Vector3::one());
}

}  // namespace Game::Scripts::QuarryRaiders::CurrencyDrop
