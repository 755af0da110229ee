/*
 * Runs one skill offer from its arrival to its use or expiry. SkillButtonActive stores the terms,
 * sets the label, and starts the ring and the fly-in; a tap then goes through PurchaseButtonClick
 * to UseSkill, while a ring that runs out goes straight to CloseSkill. Both ways end in
 * CloseSkill, which hides the button and reports it to the skill manager. The active flag is what
 * keeps a finished offer from answering another tap, and the tween handles are killed before reuse
 * because the same button serves offer after offer.
 */
#include "game/ui/SkillButton.h"

#include "base/Format.h"
#include "engine/Preferences.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/SkillDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/InGamePanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

using FightSystem::SkillType;
using SDK::Localization::GameLocalizationManager;

namespace {

// The inline sprite of a price's currency; none for a currency without one.
const char* CurrencySprite(int currency) {
    // For a currency that falls to the default, SkillButtonActive leaves the label as it was.
    switch (currency) {
        case 0: return "<sprite name=\"Gold\">";
        case 1: return "<sprite name=\"Emerald\">";
        case 2: return "<sprite name=\"Gem\">";
        default: return nullptr;
    }
}

}  // namespace

void SkillButton::Awake() { BindClick<&SkillButton::PurchaseButtonClick>(button, this); }

void SkillButton::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate, EventHandler::Of<&SkillButton::RewardedTicketUpdate>(this), true);
}

void SkillButton::SkillButtonActive(SkillType skillType, int currency, float price, bool isFree, bool isRewarded) {
    // The hint loop of an earlier offer repeats forever unless killed, so it goes before the
    // button is set up again.
    tweenAnimation.Kill();
    rewarded = isRewarded;
    purchasePrice = price;
    transform().localScale(engine::Vector3::one());
    if (punchAnim) punchAnim->Punch(0);
    active = true;
    auto* data = detail::Data();
    // Null when the data manager, its container or the skill's row is missing. The offer still
    // opens then: the picture is left alone and the ring uses the default wait time of SkillData.
    _skillData = data && data->skillDataContainer ? data->skillDataContainer->GetSkillData(skillType) : nullptr;
    targetCurrency = currency;
    _isFree = isFree;

    if (skillImage && _skillData) skillImage->sprite = engine::Sprite(_skillData->skillSprite);
    // Free wins over rewarded, both here and in PurchaseButtonClick. A paid offer shows its
    // currency mark and price, so currency 2 at price 15 gives the Gem sprite followed by 15.
    if (_isFree) {
        UpdateText("");
    } else {
        if (tapTapAnimation) tapTapAnimation->SetActive(false);
        if (rewarded)
            SetRewardedText();
        else if (const char* sprite = CurrencySprite(targetCurrency); sprite && skillPurchaseText)
            skillPurchaseText->text = sprite + base::ToInvariant(purchasePrice);
    }

    // The tween callbacks can outlive this component, so they hold a Ref and test it before use.
    engine::Ref<SkillButton> self(this);
    if (fillAmountImage) {
        fillAmountImage->fillAmount(1);
        tweenFill.Kill();
        const float wait = _skillData ? _skillData->skillWaitTime : SkillData{}.skillWaitTime;
        // This tween is the offer's timer as well as its picture: expiry comes from its
        // completion, so without a fillAmountImage the offer stays until it is used.
        tweenFill = engine::DOFillAmount(*fillAmountImage, 0, wait).SetEase(engine::Ease::Linear).OnComplete([self] {
            if (self) self->CloseSkill();
        });
    }
    if (particleImage) particleImage->Play();
    detail::Raise(EventTypes::PunchCameraBig);

    // Without a parentTransform there is no fly-in, and the hint loop that starts at its end does
    // not run either.
    if (!parentTransform) return;
    if (_inGamePanel && _inGamePanel->skillTargetPosition)
        parentTransform->position(_inGamePanel->skillTargetPosition->position());
    moveTween2.Kill();
    // The parent was just put at the target's world position; moving its local position to zero
    // brings it back to its own slot. The flight ends 1.0 + 0.75 = 1.75 s after the offer starts,
    // and only then does a free offer show its tap hint.
    moveTween2 = engine::DOLocalMove(*parentTransform, engine::Vector3::zero(), kFlyTime)
                     .SetDelay(kFlyDelay)
                     .SetEase(engine::Ease::InOutSine)
                     .OnComplete([self] {
                         if (!self) return;
                         if (self->_isFree && self->tapTapAnimation) self->tapTapAnimation->SetActive(true);
                         self->OpenAnimation();
                     });
}

void SkillButton::OpenAnimation() {
    tweenAnimation.Kill();
    engine::Ref<SkillButton> self(this);
    // Punches at once, waits kHintInterval and starts over without end. UseSkill and CloseSkill
    // kill it, and the link ties it to this component.
    tweenAnimation = engine::Tweens::CreateSequence()
                         .AppendCallback([self] {
                             if (self && self->punchAnim) self->punchAnim->Punch(0);
                         })
                         .AppendInterval(kHintInterval)
                         .SetLoops(-1, engine::LoopType::Restart)
                         .SetLink(self);
}

void SkillButton::PurchaseButtonClick() {
    if (!active) return;
    if (_isFree) {
        UseSkill();
        return;
    }
    if (rewarded) {
        auto* ads = detail::RewardedAds();
        if (!ads || !_skillData) return;
        // The skill is used only from the callback. Until then the offer stays active and its ring
        // keeps draining. The slot name starts with the skill's enum name, as in
        // MeteorSkill_rewarded_skill_use_button.
        ads->ShowRewardedAd([self = engine::Ref<SkillButton>(this)] {
            if (self) self->UseSkill();
        }, base::EnumName(_skillData->skillType) + "_rewarded_skill_use_button");
        return;
    }
    if (CheckPurchase()) {
        UseSkill();
        return;
    }
    // Nothing is closed here, so a later tap can still buy the skill if the balance has grown
    // before the ring runs out.
    if (_inGameOfferPanelController) _inGameOfferPanelController->OpenOfferPanel(FightSystem::InGameOfferPanelType::Shop);
}

bool SkillButton::CheckPurchase() {
    // An unset balance counts as 0. A balance equal to the price is enough: 15 buys at 15, 14 does
    // not. The balance is not written here; the CurrencySpent event carries the currency and the
    // amount.
    const int balance = engine::PlayerPrefs::GetInt(PrefKeys::Currency(targetCurrency), 0);
    if (purchasePrice > static_cast<float>(balance)) return false;
    detail::Raise(EventTypes::CurrencySpent,
                  std::make_shared<CurrencyArgs>(targetCurrency, static_cast<std::int32_t>(purchasePrice)));
    return true;
}

void SkillButton::UseSkill() {
    detail::Raise(EventTypes::PunchCameraBig);
    moveTween2.Kill();
    tweenAnimation.Kill();
    detail::PlayAudio(AudioID::Buy);
    active = false;
    // CloseSkill does not stop the ring, so it must be killed here; otherwise its completion would
    // close the button a second time.
    tweenFill.Kill();
    if (punchAnim) punchAnim->Punch(0);
    if (_skillManager && _skillData) _skillManager->UseSkill(_skillData->skillType);
    CloseSkill();
}

// Also reached directly from the ring's completion, which is why it repeats the kills of UseSkill.
// The button is inactive and hidden before the manager hears of it, so the manager gets it back
// ready for another offer.
void SkillButton::CloseSkill() {
    moveTween2.Kill();
    tweenAnimation.Kill();
    active = false;
    gameObject()->SetActive(false);
    if (_skillManager) _skillManager->SkillButtonClosed(this);
}

void SkillButton::SetRewardedText() {
    // Currency 3 counts the skip tickets. With none held the label is the advertisement mark and
    // the skill's name; with one or more it is the ticket mark and "Use".
    if (engine::PlayerPrefs::GetInt(PrefKeys::Currency(3), 0) <= 0)
        UpdateText("<sprite name=\"Ad\">");
    else
        UpdateTextUse("<sprite name=\"AdToken\">");
}

void SkillButton::UpdateText(const std::string& prefix) {
    // Every type other than MeteorSkill gets the "Missile" key, RocketBooster included.
    const char* key = !_skillData ? "FREE" : _skillData->skillType == SkillType::MeteorSkill ? "Meteor" : "Missile";
    SetLabel(prefix, key);
}

void SkillButton::UpdateTextUse(const std::string& prefix) { SetLabel(prefix, "Use"); }

void SkillButton::SetLabel(const std::string& prefix, const std::string& key) {
    // The text comes through a callback, so the prefix is copied into it and the button is checked
    // again before the label is written.
    GameLocalizationManager::Localize(*this, key, [self = engine::Ref<SkillButton>(this), prefix](std::string text) {
        if (self && self->skillPurchaseText) self->skillPurchaseText->text = prefix + text;
    });
}

void SkillButton::RewardedTicketUpdate(const EventArgsPtr&) {
    // The event arrives whatever the current offer is; without this test it would overwrite the
    // price of a paid one.
    if (rewarded) SetRewardedText();
}

}  // namespace Game::Scripts::QuarryRaiders::UI
