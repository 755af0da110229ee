#pragma once
// Turns a reward row into what the player owns: gems and skip tickets through
// the currency manager, booster stocks written here. Lives on the manager
// scene and keeps no state; live operations find it as their reward giver.
#include <functional>

#include "engine/Component.h"
#include "game/framework/GameEnums.h"
#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/liveops/LiveOpsPorts.h"

namespace Game::Scripts::QuarryRaiders {

class RewardController : public engine::Component, public SDK::IRewardGiver {
public:
    // Asks the reward show (an overlay above the battle) to show a reward;
    // the composition root sets it. Unset: nothing is shown.
    std::function<void(const RewardData&)> showReward;

    // Grants every item in order; after each one the reward show is asked for
    // (when `showAnimation`) and the main menu's indicators are recomputed.
    void GiveReward(const RewardData& rewardData, bool showAnimation) override;
    void GiveRewardAction(FightSystem::RewardItemType itemType, int amount, bool dynamicEmeraldReward);
};

}  // namespace Game::Scripts::QuarryRaiders
