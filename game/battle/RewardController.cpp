/*
 * Pays out a reward item by item: GiveReward walks the list and GiveRewardAction turns each item
 * into events on the bus. Gems and tickets are only announced as earned, under the currency ids 1,
 * 2 and 3, while booster stocks are written to the preferences here. Nothing remembers what was
 * paid, so a repeated call pays again.
 */
#include "game/battle/RewardController.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/Log.h"
#include "engine/Math.h"
#include "engine/Preferences.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/IAPManager.h"

namespace Game::Scripts::QuarryRaiders {

using FightSystem::BoosterType;
using FightSystem::RewardItemType;

namespace {

void AddBooster(BoosterType type, int amount) {
    const auto key = PrefKeys::BoosterAmount(type);
    // Summed in 64 bits and clamped, so a stock of 2147483647 plus 1 stays there and does not wrap
    // to a negative number.
    const std::int64_t stock = static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(key, 0)) + amount;
    engine::PlayerPrefs::SetInt(key, static_cast<int>(std::clamp<std::int64_t>(stock, INT32_MIN, INT32_MAX)));
    // Raised after the write, so a listener that reads the stock finds the new amount.
    detail::Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(type, false));
}

void Earn(int currency, int amount) {
    detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(currency, amount));
}

// The green-gem amount of a dynamic reward: the in-app data's amount for the saved level.
int DynamicEmerald() {
    auto* registry = MainManager::Instance;
    // With any link missing the result is 0, and the caller still announces it as an earning of 0.
    if (!registry || !registry->iapManager || !registry->iapManager->IAPDatas) {
        base::LogError("[RewardController] No in-app data; a dynamic green-gem reward grants nothing.");
        return 0;
    }
    return engine::Mathf::TruncToInt(registry->iapManager->IAPDatas->GetDynamicEmerald());
}

}  // namespace

void RewardController::GiveReward(const RewardData& rewardData, bool showAnimation) {
    for (const auto& item : rewardData.rewardList) {
        GiveRewardAction(item.itemType, item.amount, rewardData.dynamicEmeraldReward);
        // Asked once per item: the show drops the requests that come while it runs.
        if (showAnimation && showReward) showReward(rewardData);
        detail::Raise(EventTypes::UpdateMmIndicator);
    }
}

void RewardController::GiveRewardAction(RewardItemType itemType, int amount, bool dynamicEmeraldReward) {
    // There is no default: an unknown type matches nothing and returns quietly, and GiveReward
    // goes on with the next item.
    switch (itemType) {
        case RewardItemType::GemGreen: Earn(1, dynamicEmeraldReward ? DynamicEmerald() : amount); return;
        case RewardItemType::GemPurple: Earn(2, amount); return;
        case RewardItemType::TurretBooster: AddBooster(BoosterType::TurretBooster, amount); return;
        case RewardItemType::ShieldBooster: AddBooster(BoosterType::ShieldBooster, amount); return;
        case RewardItemType::MinerSpeedBooster: AddBooster(BoosterType::MinerSpeedBooster, amount); return;
        case RewardItemType::SkipItTicket:
            Earn(3, amount);
            detail::Raise(EventTypes::RewardedTicketUpdate);
            return;
    }
}

}  // namespace Game::Scripts::QuarryRaiders
