#pragma once
// Interstitial advertisements; until the ad service joins, none is ever ready.
#include <string>

#include "engine/Component.h"

class InterstitialAdsController : public engine::Component {
public:
    int interstitialWavesPerAD = 2;
    bool IsReady() { return false; }
    void ShowInterstitial(const std::string&) {}
};
