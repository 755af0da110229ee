#pragma once
// Starts the ad mediation service, holds the interstitial and rewarded
// controllers (started once the service reports itself initialised) and keeps
// the two running counts of shown ads over the whole install.
#include <memory>

#include "base/Signal.h"
#include "engine/Component.h"
#include "platform/ads/AdService.h"

class InterstitialAdsController;
class RewardedAdsController;

class AdsManager : public engine::Component {
public:
    bool isInitialized = false;
    engine::Ref<InterstitialAdsController> interstitialAdsController;
    engine::Ref<RewardedAdsController> rewardedAdsController;
    int interstitialStrick = 0;
    int rewardedStrick = 0;
    // Unset: the world's installed ad service. The controllers use the same one.
    std::shared_ptr<platform::ads::IAdService> service;

    void Initialize();
    void InterStrickAdd();
    // Also reports the new count to the backend (fire and forget).
    void RewardedStrickAdd();

    std::shared_ptr<platform::ads::IAdService> Service() const { return _service; }
    // A controller's service: its own when set, else the registry's ads
    // manager's, else the world's installed one.
    static std::shared_ptr<platform::ads::IAdService> ControllerService(
        const std::shared_ptr<platform::ads::IAdService>& own);
    void OnDestroy() override;

private:
    void OnServiceInitialized();

    std::shared_ptr<platform::ads::IAdService> _service;
    base::Signal<>::Connection _initializedConnection = 0;
};
