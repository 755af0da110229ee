#pragma once
// Starts the ad mediation service and holds the interstitial and rewarded controllers.
// Starts with the registry; the service work joins it later.
#include <functional>
#include <string>

#include "engine/Component.h"

class InterstitialAdsController;

class RewardedAdsController : public engine::Component {
public:
    void ShowRewardedAd(std::function<void()>, const std::string&) {}
};

class AdsManager : public engine::Component {
public:
    engine::Ref<InterstitialAdsController> interstitialAdsController;
    engine::Ref<RewardedAdsController> rewardedAdsController;
    void Initialize();
};
