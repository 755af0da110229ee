#pragma once
// What live operations need from the floors above them (the battle, the
// rewards, the backend client), as interfaces those floors answer: live
// operations include none of them. The level flow and the interface call
// live operations directly.
#include <functional>
#include <memory>

#include "game/framework/data/DailyRewardDataContainer.h"
#include "platform/Services.h"
#include "platform/store/StoreService.h"

namespace Game::Scripts::SDK {

// The lose streak the level analytics report; the battle's difficulty
// controller keeps it. Found among the loaded scenes.
class ILoseStreakSource {
public:
    virtual ~ILoseStreakSource() = default;
    virtual int ActiveLoseStreaks() const = 0;
};

// Grants a reward row (gems, tickets, boosters); the reward controller answers
// it. Found among the loaded scenes.
class IRewardGiver {
public:
    virtual ~IRewardGiver() = default;
    virtual void GiveReward(const RewardData& rewardData, bool showAnimation) = 0;
};

// The backend client's face towards live operations. The composition root
// installs one over the client core's facade; without one nothing is sent.
// The reports are skipped, with the facade's own error logged, before the
// client has started, and skipped silently while its login has not finished.
class IBackendClient {
public:
    virtual ~IBackendClient() = default;
    // Starts the backend client (the scene's runner, with its game id), with
    // the attribution manager as the device-id source.
    virtual void InitTavroApi() = 0;
    virtual void SendLevelCompleteEventAsync(int level) = 0;
    virtual void SendRewardedWatchedInfoEventAsync(int rewardCount) = 0;
    // Blocking; a failure of the verification call is thrown to the caller.
    virtual void SendPurchaseToServer(const platform::store::Order& order, const std::function<int()>& levelGetter,
                                      const std::function<bool()>& isPlayPassUserGetter) = 0;
};

inline std::shared_ptr<IBackendClient> BackendClient() { return platform::Installed<IBackendClient>(); }

}  // namespace Game::Scripts::SDK
