/*
 * Holds the reward table: a container of days, each with a list of items and a flag. The container
 * owns it all by value, and GetRewardData returns a pointer into rewardData, so don't keep that
 * pointer across changes to the vector.
 */
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct RewardItem {
    FightSystem::RewardItemType itemType{};
    int amount = 1;

    RewardItem() = default;
    RewardItem(FightSystem::RewardItemType type, int amount_) : itemType(type), amount(amount_) {}
};

struct RewardData {
    bool dynamicEmeraldReward = false;
    std::vector<RewardItem> rewardList;

    RewardData() = default;
    // A day built from a list starts with dynamicEmeraldReward false; set the flag afterwards if
    // it is wanted.
    explicit RewardData(std::vector<RewardItem> list) : rewardList(std::move(list)) {}
};

class DailyRewardDataContainer {
public:
    std::vector<RewardData> rewardData;  // one row per day

    // Day index modulo the row count (a negative index counts as 0); none without rows.
    const RewardData* GetRewardData(int dayIndex) const;
    int DayCount() const { return static_cast<int>(rewardData.size()); }

    static std::shared_ptr<DailyRewardDataContainer> FromJson(const nlohmann::ordered_json& j);
    static RewardItem RewardItemFromJson(const nlohmann::ordered_json& j);
    static RewardData RewardDataFromJson(const nlohmann::ordered_json& j);
};
