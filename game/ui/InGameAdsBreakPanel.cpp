/*
 * Runs the pause between two waves as a countdown that can be held up by a purchase.
 * OpenAdsBreakPanel starts the countdown, and its end raises NextWave, closes the panel and asks
 * for the interstitial. An offer tap stops the countdown, and the purchase events then either end
 * the break or start the countdown again. The second panel has no countdown and raises NextWave
 * from its continue button.
 */
#include "game/ui/InGameAdsBreakPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/IAPDatas.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

bool NoAdsOwned() { return engine::PlayerPrefs::GetInt(IAPDatas::NoAdsKey(), 0) == 1; }



}  // namespace

void InGameAdsBreakPanel::Initialize() {
    PanelManager::Initialize();
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::IAPPurchased, EventHandler::Of<&InGameAdsBreakPanel::OnIAPPurchased>(this), true);
        bus->Register(EventTypes::IAPPurchasedFailed, EventHandler::Of<&InGameAdsBreakPanel::IAPPurchasedFailed>(this),
                      true);
    }
    aDBreakPanelWaitTimerEnabled = detail::RemoteBool(FightSystem::RcKey::ADBreakPanelWaitTimerEnabled, true);
    BindClick<&InGameAdsBreakPanel::OfferButtonClick>(offerButton, this);
}

void InGameAdsBreakPanel::OpenAdsBreakPanel() {
    // A second request during a running break must not restart the countdown.
    if (active) return;
    _timerTween.Kill();
    active = true;
    _purchaseStarted = false;
    if (timerText) timerText->SetText("");
    // With the wait timer off the number and the offer stay hidden, but the break still runs for 3
    // * 0.5 = 1.5 s.
    Show(timerText, aDBreakPanelWaitTimerEnabled);
    Show(bundle, aDBreakPanelWaitTimerEnabled);
    Show(offerButton, aDBreakPanelWaitTimerEnabled);
    Appear();
    StartCountdown();
    if (punchAnim) punchAnim->Punch(0.0f);
}

void InGameAdsBreakPanel::StartCountdown() {
    // Shared because the sequence holds several copies of the tick callback, and all of them must
    // lower the same number.
    auto count = std::make_shared<int>(kCountFrom);
    if (timerText) timerText->SetText(std::to_string(*count));
    _timerTween.Kill();
    const float step = aDBreakPanelWaitTimerEnabled ? kStepSeconds : kShortStepSeconds;
    auto tick = [this, count] {
        --*count;
        if (aDBreakPanelWaitTimerEnabled && timerText) timerText->SetText(*count > 0 ? std::to_string(*count) : "");
    };
    _timerTween = engine::Tweens::CreateSequence();
    // With one-second steps the text reads 3 at the start, 2 after 1 s, 1 after 2 s and is emptied
    // after 3 s, when the sequence completes and ends the break.
    for (int i = 0; i < kCountFrom; ++i) _timerTween.AppendInterval(step).AppendCallback(tick);
    // A panel's own clock: the break counts down even if play is frozen meanwhile.
    _timerTween.SetUpdate(engine::Clock::Unscaled)
        .SetLink(engine::Ref<InGameAdsBreakPanel>(this))
        .OnComplete([this] { EndBreak(true); });
}

void InGameAdsBreakPanel::EndBreak(bool showInterstitial) {
    // Cleared before NextWave is raised, so that purchase events arriving from then on are ignored
    // by this panel.
    active = false;
    _purchaseStarted = false;
    detail::Raise(EventTypes::NextWave);
    Disappear();
    if (!showInterstitial) return;
    auto* m = MainManager::Instance;
    if (m && m->adsManager && m->adsManager->interstitialAdsController)
        m->adsManager->interstitialAdsController->ShowInterstitial(kInterstitialPlacement);
}

void InGameAdsBreakPanel::OfferButtonClick() {
    // Stopped before the purchase starts, so the next wave cannot begin while the store is still
    // busy. Only a purchase event resumes the break after that.
    _timerTween.Kill();
    _purchaseStarted = iAPUIObject && iAPUIObject->PurchasedButtonClick();
    // A tap that started no purchase (owned already, no store, no product row)
    // has no outcome to wait for: the break goes on.
    if (!_purchaseStarted && active) StartCountdown();
}

void InGameAdsBreakPanel::OnIAPPurchased(const EventArgsPtr&) {
    if (!active) return;
    if (NoAdsOwned()) {
        // No-ads has just been granted, so the next wave starts without the interstitial.
        EndBreak(false);
        return;
    }
    // Another product was granted: the offer's purchase is over without no-ads.
    if (_purchaseStarted) {
        _purchaseStarted = false;
        StartCountdown();
    }
}

void InGameAdsBreakPanel::IAPPurchasedFailed(const EventArgsPtr&) {
    if (!active) return;
    _purchaseStarted = false;
    StartCountdown();
}

void InGameAdsBreakPanel::ContinueButtonClick() {
    Show(bundle, false);
    _timerTween.Kill();
    StartCountdown();
}

void InGamePausedGame::Awake() { BindClick<&InGamePausedGame::OnContinueButtonClick>(continueButton, this); }

void InGamePausedGame::Initialize() {
    PanelManager::Initialize();
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::IAPPurchased, EventHandler::Of<&InGamePausedGame::OnIAPPurchased>(this), true);
}

void InGamePausedGame::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    // OnIAPPurchased hides the offer only while this is set, which lasts until the continue button
    // is tapped.
    active = true;
}

void InGamePausedGame::OnIAPPurchased(const EventArgsPtr&) {
    if (active && NoAdsOwned()) Show(bundle, false);
}

void InGamePausedGame::OnContinueButtonClick() {
    active = false;
    detail::Raise(EventTypes::NextWave);
    Disappear();
}

}  // namespace Game::Scripts::QuarryRaiders::UI
