#pragma once
// Starts the ad mediation service and holds the interstitial and rewarded controllers.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

class InterstitialAdsController;

class AdsManager : public engine::Component {
public:
    engine::Ref<InterstitialAdsController> interstitialAdsController;
    void Initialize();
};
