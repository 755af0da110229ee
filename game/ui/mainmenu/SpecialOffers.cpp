/*
 * Opens and closes the offer popups, reports when two of them are shown, keeps their countdown
 * running and switches the alert dots. The countdown and the dots both rest on timers stored under
 * a key: a due timer makes the countdown start over, but makes a dot light up.
 */
#include "game/ui/mainmenu/SpecialOffers.h"

#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders {

namespace UI {

namespace {

// Does nothing when there is no manager or no analytics, so an offer still opens without them.
void ReportOpen(FightSystem::FirebaseEventType type) {
    if (auto* m = MainManager::Instance; m && m->analyticsManager) m->analyticsManager->SendEventDefault(type);
}

}  // namespace

void SpecialOfferPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&SpecialOfferPanel::CloseButtonClicked>(closeButton, this);
}

void SpecialOfferPanel::CloseButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    Disappear();
}

void SpecialOffer1Dragon::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    ReportOpen(FightSystem::FirebaseEventType::dragon_offer_panel_open);
}

void SpecialOffer2Ghost::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    ReportOpen(FightSystem::FirebaseEventType::ghost_offer_panel_open);
}

void UITimerControllerFake::Initialize() {
    Refresh();
    initialized = true;
}

void UITimerControllerFake::Refresh() {
    // Only a timer that is due gets a new end; one still running keeps its own, so calling this
    // often doesn't lengthen the countdown. The end is then read back from storage, which keeps
    // targetTime equal to what was saved.
    if (DailyTimerUtil::IsReady(targetDataKey)) DailyTimerUtil::SaveTargetAfterMinutes(targetDataKey, targetTimeInMinutes);
    targetTime = DailyTimerUtil::LoadTargetEpoch(targetDataKey, 0);
}

void UITimerControllerFake::Update() {
    if (!initialized) return;
    bool completed = false;
    const std::string remaining = DailyTimerUtil::GetRemainingHhMm(targetTime, completed);
    if (timerText) timerText->text = remaining;
    // The text is written again in the same update, so the run-out time is replaced by the new
    // countdown, such as one of 60 minutes, at once.
    if (completed) {
        Refresh();
        if (timerText) timerText->text = DailyTimerUtil::GetRemainingHhMm(targetTime);
    }
}

void UITimerControllerFake::OnEnable() {
    // The component may be enabled before Initialize has run; later on, this catches a countdown
    // that ended while it was disabled.
    if (initialized) Refresh();
}

}  // namespace UI

void SpecialOfferButton::Awake() { BindClick<&SpecialOfferButton::OfferButtonClicked>(offerButton, this); }

void SpecialOfferButton::OfferButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    PanelManager* offer = nullptr;
    switch (targetPanelType) {
        case FightSystem::PanelType::SpecialOfferPanel3: offer = _specialOffer3SkipIt; break;
        case FightSystem::PanelType::SpecialOfferPanel2: offer = specialOffer2Ghost; break;
        case FightSystem::PanelType::SpecialOfferPanel1: offer = specialOffer1Dragon; break;
        // Other panel types leave the offer null, so the tap only plays its sound.
        default: break;
    }
    if (offer) offer->Appear(nullptr);
}

void MenuAlertButton::Initialize() {
    // Without a bus the dot is still brought up to date each time the button is enabled.
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::CheckMainMenuAlert, EventHandler::Of<&MenuAlertButton::CheckAlert>(this), true);
}

void MenuAlertButton::OnEnable() { CheckAlert(); }

void MenuAlertButton::CheckAlert(const EventArgsPtr&) { UI::Show(alertObject, DailyTimerUtil::IsReady(dataKey)); }

}  // namespace Game::Scripts::QuarryRaiders
