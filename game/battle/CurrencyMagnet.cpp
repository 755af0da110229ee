/*
 * Turns a pile of drops into currency credits. CurrencyMagnetStart records the living drops with
 * their values and sends them off one by one, and each arrival calls back into CompletedAction.
 * That method picks the credit by arrival count, not by drop, which fits because the drops leave
 * in list order and fly equally long. The arrival that completes the count starts the closing
 * sequence, which returns the magnet to its pool.
 */
#include "game/battle/CurrencyMagnet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CurrencyDropObject.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders::CurrencyDrop {

void CurrencyMagnet::CurrencyMagnetStart(int currencyID,
                                         const std::vector<engine::Ref<CurrencyDropObject>>& currencyDropObjects) {
    targetDropObjects.clear();
    _credits.clear();
    for (const auto& drop : currencyDropObjects)
        if (drop) targetDropObjects.push_back(drop);
    if (targetDropObjects.empty()) return;
    initialized = true;
    auto& t = transform();
    const engine::Vector3 first = targetDropObjects.front()->transform().position();
    t.position(engine::Vector3(first.x, kHeight + engine::Random::Range(-kHeightSpread, kHeightSpread), 0));

    // A closing sequence left from an earlier use would shrink the magnet again.
    closeTween.Kill();
    t.localScale(engine::Vector3::one());
    if (punchAnim) punchAnim->Punch(0);
    counter = 0;
    sumValue = 0;
    // A preview: sumValue is still 0, and the first arrival writes this same text.
    if (currencyText) currencyText->text = "+" + std::to_string(targetDropObjects.front()->currencyValue);
    if (currencySprite) currencySprite->sprite = CurrencySprite(currencyID);

    engine::Transform& target = currencySprite ? currencySprite->transform() : t;
    engine::Ref<CurrencyMagnet> self(this);
    for (std::size_t i = 0; i < targetDropObjects.size(); ++i) {
        auto& drop = *targetDropObjects[i];
        // Copied now, because a drop that has gone back to its pool can be reused with another
        // value.
        _credits.push_back({drop.currencyID, drop.currencyValue});
        drop.MoveToCollectArea(target, static_cast<float>(i) * kFlightStagger, [self] {
            if (self) self->CompletedAction();
        });
    }
}

void CurrencyMagnet::CompletedAction() {
    const int total = static_cast<int>(_credits.size());
    if (counter < total) {
        const Credit credit = _credits[static_cast<std::size_t>(counter)];
        // Added in 64 bits and clamped, so the shown sum stops at the int limits instead of
        // overflowing. The event below carries the drop's own value.
        sumValue = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(sumValue) + credit.value,
                                                             INT32_MIN, INT32_MAX));
        detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(credit.currency, credit.value));
    }
    ++counter;
    if (currencyText) currencyText->text = "+" + std::to_string(sumValue);
    if (punchAnim) punchAnim->Punch(0);
    // Tested for equality, so a surplus call cannot start a second close.
    if (counter != total) return;
    engine::Ref<CurrencyMagnet> self(this);
    auto close = engine::Tweens::CreateSequence();
    close.AppendInterval(kCloseDelay);
    close.Append(engine::DOScale(transform(), 0.0f, kCloseSeconds));
    close.OnComplete([self] {
        if (self && self->gameObjectPoolElement) self->gameObjectPoolElement->GoBackToPool();
    });
    close.SetLink(self);
    closeTween = close;
}

}  // namespace Game::Scripts::QuarryRaiders::CurrencyDrop
