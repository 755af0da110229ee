#pragma once
// Rewarded advertisements. A skip-it ticket (currency 3) stands in for an ad:
// while the player holds one, a request spends it and grants at once.
#include <functional>
#include <memory>
#include <string>

#include "base/Signal.h"
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "platform/ads/AdService.h"

class RewardedAdsController : public engine::Component {
public:
    RewardedAdsController();

    // Scene setting: grant every reward at once, without an ad.
    bool forceCloseRewarded = false;
    std::string adUnitId;  // from the run settings
    int retryAttempt = 0;
    // The pending reward; replaced by each show request, kept after it runs.
    std::function<void()> onRewardedAdCompleted;
    // Unset: the ads manager's service.
    std::shared_ptr<platform::ads::IAdService> service;

    void InitializeRewardedAds();
    void ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement);
    bool IsReady() const;
    void LoadRewardedAd();
    bool CheckSkipItTicket();

    void RemoteConfigFetchCompleted(const EventArgsPtr&) {}

private:
    void OnLoadFailed();

    std::shared_ptr<platform::ads::IAdService> _service;
    base::SignalConnections _connections;
};
