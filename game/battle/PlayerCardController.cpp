/*
 * Drives one spawn card from the saved gold, the saved level and the wave events. Initialize loads
 * the card's row, settles once whether the card is locked and connects the button. A tap then runs
 * PurchaseClick, which checks the flags, lets CheckPurchase announce the spending, spawns the
 * fighter and starts the recharge tween. Lock and recharge share _active, while the wave events
 * touch only _blocked, so a new wave cannot cut a recharge short or open a locked card.
 */
#include "game/battle/PlayerCardController.h"

#include <algorithm>
#include <string>

#include "base/EnumNames.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace {

using SDK::Localization::GameLocalizationManager;

// Stands in for a recharge time that the spawn speed booster has brought to zero or below.
constexpr float kShortestRecharge = 0.05f;

int Gold() { return engine::PlayerPrefs::GetInt(PrefKeys::Currency(0), 0); }

}  // namespace

void PlayerCardController::Initialize() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::WaveStoped, EventHandler::Of<&PlayerCardController::WaveStoped>(this), true);
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&PlayerCardController::WaveStarted>(this), true);
        bus->Register(EventTypes::LocalizationLanguageUpdate,
                      EventHandler::Of<&PlayerCardController::LocalizationLanguageUpdate>(this), true);
    }
    auto* data = detail::Data();
    // Stays null without a data manager, a container or a row for this type.
    cardInfo = data && data->characterCardDataContainer ? data->characterCardDataContainer->GetCharacterCardData(characterType)
                                                        : nullptr;
    if (!cardInfo) {
        base::LogError(base::Format("Card information for {0} not found.", base::EnumName(characterType)));
        // The flag starts out true and the price is still 0 here, so without this line
        // PurchaseClick would spawn a fighter for nothing.
        _active = false;
        return;
    }
    UpdateTexts();
    if (characterPriceText) characterPriceText->text = "<sprite name=\"Gold\">" + std::to_string(cardInfo->chartBasePurchasePrice);
    _reChargeTime = cardInfo->cardReChargeTime;
    _characterPrice = cardInfo->chartBasePurchasePrice;
    // The lambda holds a Ref and not a bare pointer, so a tap after the card is gone does nothing.
    if (buyButton)
        buyButton->onClick.Connect([self = engine::Ref<PlayerCardController>(this)] {
            if (self) self->PurchaseClick();
        });

    // Levels count from 0 here: with an unlock level of 4, a saved level of 3 is locked and 4 is
    // open. The result is not worked out again later.
    const bool locked = detail::SavedLevel() < cardInfo->GetUnlockLevel();
    if (cardImage) cardImage->sprite = locked ? lockCardSprite : activeCardSprite;
    if (activeButton) activeButton->SetActive(!locked);
    if (lockButton) lockButton->SetActive(locked);
    skeletonMaterial = locked ? lockMatSkeleton : activeMatSkeleton;
    if (characterNameText) characterNameText->color = locked ? deActiveTextColor : activeTextColor;
    _active = !locked;
    // A locked card never hears about gold, so its button sprite and price color stay as they were
    // set here.
    if (!locked)
        if (auto* bus = detail::Bus())
            bus->Register(EventTypes::CurrencyUpdate, EventHandler::Of<&PlayerCardController::UpdateCurrency>(this), true);
    SetPreviewSkin();
}

// Runs at the start and again on each language change. The strings come through callbacks, so each
// one checks that its text still exists.
void PlayerCardController::UpdateTexts() {
    if (!cardInfo) return;
    if (characterNameText)
        GameLocalizationManager::Localize(*this, base::EnumName(characterType),
                                          [text = engine::Ref<engine::Text>(characterNameText)](std::string s) {
                                              if (text) text->text = std::move(s);
                                          });
    // The level is shown counting from 1, so an unlock level of 4 reads as 5.
    if (lockText)
        GameLocalizationManager::Localize(
            *this, "UnlockTo",
            [text = engine::Ref<engine::Text>(lockText), level = cardInfo->GetUnlockLevel() + 1](std::string s) {
                if (text) text->text = s + " " + std::to_string(level);
            });
}

// Picks the skin for the character's evolve level, or characterSkinName when the row has no skin
// list. Needs cardInfo to be set.
void PlayerCardController::SetPreviewSkin() {
    std::string skin = cardInfo->characterSkinName;
    if (!cardInfo->characterSkins.empty()) {
        int stage = 0;
        if (auto* data = detail::Data(); data && data->characterUpgradeDataContainer)
            stage = data->characterUpgradeDataContainer->GetCharacterUpgradeData(characterType).GetEvolveLevel();
        const int last = static_cast<int>(cardInfo->characterSkins.size()) - 1;
        // A stage past the list keeps the last skin: with two skins, stage 5 gives index 1.
        skin = cardInfo->characterSkins[static_cast<std::size_t>(std::clamp(stage, 0, last))];
    }
    if (skin.empty() || !skeletonGraphic) return;
    skeletonGraphic->SetSkin(skin);
    // Without this the slots could go on showing attachments of the previous skin.
    skeletonGraphic->SetSlotsToSetupPose();
}

void PlayerCardController::PurchaseClick() {
    if (!_active || _blocked) return;
    // Comes after the flag checks because a successful call already spends the gold.
    if (!CheckPurchase()) return;
    detail::PlayAudio(AudioID::ButtonClick);
    _active = false;
    if (punchAnim) punchAnim->Punch();
    _fillTween.Kill();
    // The tween runs from the current fill down to 0, so the overlay has to be full first.
    if (fillImage) fillImage->fillAmount(1.0f);
    if (auto* characters = CharacterManager::Instance) characters->PlayerCharacterSpawn(characterType);
    // Shared by both branches below, since nothing else makes the card usable again after a
    // purchase.
    auto ready = [self = engine::Ref<PlayerCardController>(this)] {
        if (self) self->_active = true;
    };
    if (fillImage) {
        _fillTween = engine::DOFillAmount(*fillImage, 0.0f, GetReChargeTime())
                         .SetEase(engine::Ease::Linear)
                         .SetLink(engine::Ref<PlayerCardController>(this))
                         .OnComplete(ready);
    } else {
        // Without an overlay there is nothing to animate, but the card must still wait out the
        // same time.
        _fillTween = engine::Tweens::DelayedCall(GetReChargeTime(), ready).SetLink(engine::Ref<PlayerCardController>(this));
    }
}

// Gold equal to the price is enough. The card does not write the saved gold itself; it raises
// CurrencySpent with the price.
bool PlayerCardController::CheckPurchase() {
    if (Gold() < _characterPrice) return false;
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(0, _characterPrice));
    return true;
}

float PlayerCardController::GetReChargeTime() const {
    // The multiplier is the share taken off: 2 s with 0.3 gives 1.4 s, and with 1.5 gives -1 s,
    // which becomes 0.05 s.
    const float t = _reChargeTime - _reChargeTime * TeamBoosterManager::DataFor(Teams::Blue).spawnSpeedMultiplier;
    return t <= 0.0f ? kShortestRecharge : t;
}

// Ignores the event's amounts and reads the saved gold again, using the same comparison as
// CheckPurchase so that the color matches what a tap would do.
void PlayerCardController::UpdateCurrency(const EventArgsPtr&) {
    const bool affordable = Gold() >= _characterPrice;
    if (purchaseButtonImage) purchaseButtonImage->sprite = affordable ? greenButtonSprite : grayButtonSprite;
    if (characterPriceText) characterPriceText->color = affordable ? activeTextColor : deActiveTextColor;
}

void PlayerCardController::WaveStarted(const EventArgsPtr&) { _blocked = false; }

void PlayerCardController::WaveStoped(const EventArgsPtr&) { _blocked = true; }

void PlayerCardController::LocalizationLanguageUpdate(const EventArgsPtr&) { UpdateTexts(); }

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
