/*
 * Keeps an interstitial ad loaded and decides when it may be shown. Remote configuration sets the
 * caps, which IsReady combines with the ad service's state, a minimum gap timer and the no-ads
 * purchase. Showing an ad raises AdsOpen, and its closing or failure to display raises AdsClose,
 * restarts the gap and loads the next ad. Failed loads are retried with growing delays.
 * InitializeInterstitialAds must run first, because it picks the service and connects its events.
 */
#include "game/liveops/InterstitialAdsController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/IAPDatas.h"
#include "game/liveops/RcGameConfigManager.h"

using platform::ads::AdInfo;
using platform::ads::AdKind;
using platform::ads::ErrorInfo;

namespace {
constexpr int kMinimumGapSeconds = 5;
// Keeps hours turned into minutes inside an int: 1,000,000 times 60 is 60,000,000.
constexpr int kRemoteTimeLimit = 1'000'000;

// Remote hours and seconds are the operator's text: bounded before they are scaled.
int RemoteTime(int value) { return std::clamp(value, 0, kRemoteTimeLimit); }

EventManager* Bus() { return MainManager::Instance ? MainManager::Instance->eventManager.get() : nullptr; }
}  // namespace

InterstitialAdsController::InterstitialAdsController() : adUnitId(engine::Settings::Current().interstitialAdUnitId) {}

// Doubles with each failure up to a ceiling: attempt 1 waits 2 s, attempt 3 waits 8 s, and attempt
// 6 or later waits 64 s.
float InterstitialAdsController::RetryDelaySeconds(int retryAttempt) {
    return static_cast<float>(std::exp2(std::clamp(retryAttempt, 0, 6)));
}

void InterstitialAdsController::InitializeInterstitialAds() {
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::RemoteConfigGameConfigFelched,
                 EventHandler::Of<&InterstitialAdsController::RemoteConfigFetchCompleted>(this), false);
    bus.Register(EventTypes::LevelStart, EventHandler::Of<&InterstitialAdsController::LevelStart>(this), false);
    bus.Register(EventTypes::IAPPurchased, EventHandler::Of<&InterstitialAdsController::IAPPurchased>(this), false);

    _service = AdsManager::ControllerService(service);
    // Having no service is allowed: nothing is connected or loaded, and IsReady stays false.
    if (_service) {
        auto& events = _service->Events(AdKind::Interstitial);
        engine::Ref<InterstitialAdsController> self(this);
        _connections.Connect(events.loaded, [self](const std::string&, const AdInfo&) {
            if (self) self->OnLoaded();
        });
        _connections.Connect(events.loadFailed, [self](const std::string&, const ErrorInfo&) {
            if (self) self->OnLoadFailed();
        });
        _connections.Connect(events.hidden, [self](const std::string&, const AdInfo&) {
            if (self) self->OnClosed();
        });
        _connections.Connect(events.displayFailed, [self](const std::string&, const ErrorInfo&, const AdInfo&) {
            if (self) self->OnClosed();
        });
        _connections.Connect(events.revenuePaid, [](const std::string& unit, const AdInfo& info) {
            if (MainManager::Instance && MainManager::Instance->analyticsManager)
                MainManager::Instance->analyticsManager->AdRevenuePaidEvent(unit, info, AdKind::Interstitial);
        });
    }
    // Requested after the events are connected, so that the answer to this first load reaches the
    // handlers.
    LoadInterstitial();
    readyInterstitialShow = true;
    CheckNoAds();
}

void InterstitialAdsController::RemoteConfigFetchCompleted(const EventArgsPtr&) {
    auto* configs = RcGameConfigManager::Instance;
    // Both configurations are needed; if either is absent, the current values all stay as they
    // are.
    if (!configs || !configs->InterstitialNormalCap || !configs->InterstitialFirstInstallCap) return;
    interstitialNormalCapConfig = configs->InterstitialNormalCap;
    interstitialFirstInstallCapConfig = configs->InterstitialFirstInstallCap;
    const auto& n = *interstitialNormalCapConfig;
    const auto& f = *interstitialFirstInstallCapConfig;

    // A disabled level cap becomes 0, which the played level, normally 1 or more, always meets.
    interstitialActiveLevel = n.Interstitial_cap_first_level_enabled ? n.Interstitial_cap_first_level : 0;
    interstitialTimer = n.Interstitial_time_cap_enabled ? RemoteTime(n.Interstitial_time_cap_second) : kMinimumGapSeconds;
    interstitialWavesPerAD = n.interstitial_waves_per_ad;
    // Falls back to the normal gap, so it has to follow the assignment of interstitialTimer.
    interstitialTimerRewarded =
        n.Interstitial_cap_after_rewarded_enabled ? RemoteTime(n.Interstitial_cap_after_rewarded_second) : interstitialTimer;
    interstitialLevelLimit = n.interstitial_level_limit;
    interstitialCapAfterIAPEnabled = n.Interstitial_cap_after_IAP_enabled;
    interstitialCapAfterIAPTimeMinutes = RemoteTime(n.Interstitial_cap_after_IAP_hour) * 60;

    interstitialCapFirstInstall = f.Interstitial_cap_first_install_enabled;
    interstitialCapSessionEnabled = f.Interstitial_cap_session_enabled;
    interstitialCapSessionCount = f.Interstitial_cap_session_count;
    interstitialCapFirstInstallTimeMinutes = RemoteTime(f.Interstitial_cap_first_install_hour) * 60;

    // The first-install block applies only during the first session; later sessions switch it off
    // whatever the configuration says.
    if (!MainManager::Instance->firstSession)
        interstitialCapFirstInstall = false;
    else if (interstitialCapFirstInstall)
        DailyTimerUtil::SaveTargetAfterMinutes(_firstSesionTimerKey, interstitialCapFirstInstallTimeMinutes);
}

bool InterstitialAdsController::CheckActiveLevel() const {
    // The stored level plus one, in 64 bits to avoid overflow. With an active level of 5, a stored
    // 4 passes and a stored 3 does not.
    auto played = static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0)) + 1;
    return !forceCloseInterstitial && played >= interstitialActiveLevel;
}

bool InterstitialAdsController::CheckLevelLimit() const {
    // Zero or a negative limit means no limit. A limit of 2 allows a show at counts 0 and 1.
    return interstitialLevelLimit <= 0 || levelShowedCount < interstitialLevelLimit;
}

// Runs even with the post-purchase switch off: a block stored earlier still counts.
bool InterstitialAdsController::CheckIAPCap() const { return DailyTimerUtil::IsReady(_iapTimerKey); }

bool InterstitialAdsController::CheckFirstInstallTimeCap() const {
    return !interstitialCapFirstInstall || DailyTimerUtil::IsReady(_firstSesionTimerKey);
}

bool InterstitialAdsController::CheckSessionCap() const {
    return !interstitialCapSessionEnabled ||
           engine::PlayerPrefs::GetInt(PrefKeys::kSessionCountMainManager, 0) >= interstitialCapSessionCount;
}

bool InterstitialAdsController::IsReady() {
    // blockInterstitialWithRc is also how a no-ads purchase blocks ads, through CheckNoAds.
    return _service && _service->IsReady(AdKind::Interstitial, adUnitId) && !blockInterstitialWithRc &&
           readyInterstitialShow && CheckActiveLevel() && CheckLevelLimit() && CheckIAPCap() &&
           CheckFirstInstallTimeCap() && CheckSessionCap();
}

void InterstitialAdsController::ShowInterstitial(const std::string& placement) {
    if (!IsReady()) return;
    ++levelShowedCount;
    MainManager::Instance->adsManager->InterStrickAdd();
    MainManager::Instance->analyticsManager->InterstitialAdShown(placement);
    // Raised before Show, so game time is already stopped when the ad appears.
    if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::AdsOpen);
    // Closes the gate before the ad is shown, so a second call fails IsReady. OnClosed starts the
    // gap again, which makes it count from the end of the ad.
    ResetInterstitialTime(false);
    _service->Show(AdKind::Interstitial, adUnitId);
}

// Skips the caps, the gap and the no-ads block and asks only whether an ad is loaded. The show
// still counts toward the level limit and restarts the gap.
void InterstitialAdsController::ForceShowInterstitial() {
    if (!_service || !_service->IsReady(AdKind::Interstitial, adUnitId)) return;
    ++levelShowedCount;
    if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::AdsOpen);
    ResetInterstitialTime(false);
    _service->Show(AdKind::Interstitial, adUnitId);
}

void InterstitialAdsController::LoadInterstitial() {
    if (_service) _service->Load(AdKind::Interstitial, adUnitId);
}

void InterstitialAdsController::ResetInterstitialTime(bool rewarded) {
    // The floor holds for remote values too: a configured 0 gives 5 s, while 30 stays 30.
    int gap = std::max(rewarded ? interstitialTimerRewarded : interstitialTimer, kMinimumGapSeconds);
    readyInterstitialShow = false;
    // Without this, a timer left from an earlier reset could open the gate before the new gap has
    // passed.
    timerDisposable.Dispose();
    // Game time, like the game's other component timers: a frozen game does not count down.
    timerDisposable = StartTimer(static_cast<float>(gap), [this] { readyInterstitialShow = true; });
}

// Only ever sets the block; a missing or unset preference does not lift it.
void InterstitialAdsController::CheckNoAds() {
    if (engine::PlayerPrefs::GetInt(IAPDatas::NoAdsKey(), 0) == 1) blockInterstitialWithRc = true;
}

void InterstitialAdsController::LevelStart(const EventArgsPtr&) { levelShowedCount = 0; }

void InterstitialAdsController::IAPPurchased(const EventArgsPtr&) {
    if (interstitialCapAfterIAPEnabled) DailyTimerUtil::SaveTargetAfterMinutes(_iapTimerKey, interstitialCapAfterIAPTimeMinutes);
    CheckNoAds();
}

void InterstitialAdsController::OnLoaded() { retryAttempt = 0; }

void InterstitialAdsController::OnLoadFailed() {
    // The counter stops growing at a million so that it cannot overflow; the delay has long been
    // constant by then. A successful load resets it, so the next failure waits 2 s again.
    if (retryAttempt < 1'000'000) ++retryAttempt;
    StartTimer(RetryDelaySeconds(retryAttempt), [this] { LoadInterstitial(); });
}

// Handles both a closed ad and one that failed to display, since AdsOpen was raised in either case
// and time would stay stopped without a matching AdsClose.
void InterstitialAdsController::OnClosed() {
    if (auto* bus = Bus()) bus->InvokeEvent(EventTypes::AdsClose);
    ResetInterstitialTime(false);
    LoadInterstitial();
}
