/*
 * Persists the ad counts and ties the start of both controllers to the service's initialised
 * signal. Initialize loads the stored counts, picks the service, listens and then starts the SDK;
 * the signal leads to OnServiceInitialized, which starts the controllers. Controllers can find
 * their service through ControllerService, and OnDestroy ends the listening.
 */
#include "game/liveops/AdsManager.h"

#include <limits>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/liveops/LiveOpsPorts.h"
#include "game/liveops/RewardedAdsController.h"

namespace {
// Stops at the largest int, because adding one there would be signed overflow.
int Incremented(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }
}  // namespace

void AdsManager::Initialize() {
    interstitialStrick = engine::PlayerPrefs::GetInt(PrefKeys::kInterstitialStrick, 0);
    rewardedStrick = engine::PlayerPrefs::GetInt(PrefKeys::kRewardedStrick, 0);
    _service = service ? service : platform::ads::DefaultService();
    if (!_service) {
        base::LogError("[AdsManager] No ad service is installed; no ads this run.");
        return;
    }
    engine::Ref<AdsManager> self(this);
    // Connected before InitializeSdk, so a service that signals from within that call is still
    // heard.
    _initializedConnection = _service->initialized.Connect([self] {
        if (self) self->OnServiceInitialized();
    });
    _service->InitializeSdk(engine::Settings::Current().adSdkKey);
}

std::shared_ptr<platform::ads::IAdService> AdsManager::ControllerService(
    const std::shared_ptr<platform::ads::IAdService>& own) {
    if (own) return own;
    auto* main = MainManager::Instance;
    if (main && main->adsManager && main->adsManager->Service()) return main->adsManager->Service();
    return platform::ads::DefaultService();
}

void AdsManager::OnServiceInitialized() {
    // A repeated signal must not start the controllers twice.
    if (isInitialized) return;
    isInitialized = true;
    if (interstitialAdsController) interstitialAdsController->InitializeInterstitialAds();
    if (rewardedAdsController) rewardedAdsController->InitializeRewardedAds();
    base::LogInfo("[AdsManager] Ad service initialized");
}

void AdsManager::InterStrickAdd() {
    interstitialStrick = Incremented(interstitialStrick);
    engine::PlayerPrefs::SetInt(PrefKeys::kInterstitialStrick, interstitialStrick);
}

void AdsManager::RewardedStrickAdd() {
    rewardedStrick = Incremented(rewardedStrick);
    engine::PlayerPrefs::SetInt(PrefKeys::kRewardedStrick, rewardedStrick);
    // Sends the count after the increment: a stored 4 is reported as 5.
    if (auto backend = Game::Scripts::SDK::BackendClient()) backend->SendRewardedWatchedInfoEventAsync(rewardedStrick);
}

void AdsManager::OnDestroy() {
    // A zero connection means Initialize never subscribed.
    if (_service && _initializedConnection) _service->initialized.Disconnect(_initializedConnection);
}
