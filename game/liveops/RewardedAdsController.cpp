/*
 * Keeps a rewarded ad loaded, shows it on request and runs the caller's reward when the ad service
 * reports that it was earned. InitializeRewardedAds picks the service, connects its events and
 * starts the first load; until it has run there is no service and IsReady is false. ShowRewardedAd
 * either grants at once or stores the action, which the rewardReceived event runs later. A closed
 * ad and a failed display both lead to the next load, and a failed load is retried on a timer.
 */
#include "game/liveops/RewardedAdsController.h"

#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/InterstitialAdsController.h"

using platform::ads::AdInfo;
using platform::ads::AdKind;
using platform::ads::ErrorInfo;
using platform::ads::Reward;

namespace {
constexpr int kSkipItTicket = 3;
// Null while there is no registry or it has no event manager, so callers test the result before
// raising an event.
EventManager* Bus() { return MainManager::Instance ? MainManager::Instance->eventManager.get() : nullptr; }
}  // namespace

RewardedAdsController::RewardedAdsController() : adUnitId(engine::Settings::Current().rewardedAdUnitId) {}

void RewardedAdsController::InitializeRewardedAds() {
    MainManager::Instance->eventManager->Register(
        EventTypes::RemoteConfigFetchCompleted, EventHandler::Of<&RewardedAdsController::RemoteConfigFetchCompleted>(this),
        false);
    _service = AdsManager::ControllerService(service);
    if (_service) {
        auto& events = _service->Events(AdKind::Rewarded);
        // The callbacks test this reference before they use the controller, since a service event
        // could otherwise reach a component that is gone.
        engine::Ref<RewardedAdsController> self(this);
        _connections.Connect(events.loaded, [self](const std::string&, const AdInfo&) {
            if (self) self->retryAttempt = 0;
        });
        _connections.Connect(events.loadFailed, [self](const std::string&, const ErrorInfo&) {
            if (self) self->OnLoadFailed();
        });
        _connections.Connect(events.revenuePaid, [](const std::string& unit, const AdInfo& info) {
            if (MainManager::Instance && MainManager::Instance->analyticsManager)
                MainManager::Instance->analyticsManager->AdRevenuePaidEvent(unit, info, AdKind::Rewarded);
        });
        // Shared by the hidden and displayFailed events. Either one ends the show, so AdsClose
        // answers the AdsOpen raised in ShowRewardedAd, and the next ad is requested.
        auto closed = [self] {
            if (!self) return;
            if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::AdsClose);
            self->LoadRewardedAd();
        };
        _connections.Connect(events.hidden, [closed](const std::string&, const AdInfo&) { closed(); });
        _connections.Connect(events.displayFailed,
                             [closed](const std::string&, const ErrorInfo&, const AdInfo&) { closed(); });
        _connections.Connect(events.rewardReceived, [self](const std::string&, const Reward&, const AdInfo&) {
            if (!self) return;
            if (self->onRewardedAdCompleted) self->onRewardedAdCompleted();
            if (MainManager::Instance && MainManager::Instance->adsManager) MainManager::Instance->adsManager->RewardedStrickAdd();
        });
    }
    LoadRewardedAd();
}

bool RewardedAdsController::IsReady() const { return _service && _service->IsReady(AdKind::Rewarded, adUnitId); }

void RewardedAdsController::LoadRewardedAd() {
    if (_service) _service->Load(AdKind::Rewarded, adUnitId);
}

void RewardedAdsController::OnLoadFailed() {
    // The count stops at a million so that endless failures cannot overflow it. A successful load
    // sets it back to 0, so the next failure counts as attempt 1 again.
    if (retryAttempt < 1'000'000) ++retryAttempt;
    StartTimer(InterstitialAdsController::RetryDelaySeconds(retryAttempt), [this] { LoadRewardedAd(); });
}

bool RewardedAdsController::CheckSkipItTicket() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::Currency(kSkipItTicket), 0) <= 0) return false;
    // The balance is only read in this method; the spending of one ticket is announced through the
    // event.
    if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(kSkipItTicket, 1));
    return true;
}

void RewardedAdsController::ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement) {
    // forceCloseRewarded is tested first, so no ticket is spent while every reward is free.
    if (forceCloseRewarded || CheckSkipItTicket()) {
        if (rewardAction) rewardAction();
        return;
    }
    // Stored before the ad is shown, because the reward arrives through a service event after this
    // method has returned.
    onRewardedAdCompleted = std::move(rewardAction);
    if (!IsReady()) return;
    auto* main = MainManager::Instance;
    if (main->adsManager && main->adsManager->interstitialAdsController)
        main->adsManager->interstitialAdsController->ResetInterstitialTime(true);
    main->analyticsManager->RewardedAdShown(placement);
    if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::AdsOpen);
    _service->Show(AdKind::Rewarded, adUnitId);
}
