/*
 * Loads the daily reward rows and picks one by day, wrapping round so the cycle repeats. The JSON
 * is read in nested steps: FromJson reads the days, RewardDataFromJson one day with its items,
 * RewardItemFromJson one item.
 */
#include "game/framework/data/DailyRewardDataContainer.h"

#include "game/framework/data/JsonRead.h"

const RewardData* DailyRewardDataContainer::GetRewardData(int dayIndex) const {
    if (rewardData.empty()) return nullptr;
    // Must come before the unsigned cast, where a negative index would become huge. With 7 rows,
    // day index 9 gives the row at index 2.
    if (dayIndex < 0) dayIndex = 0;
    return &rewardData[static_cast<std::size_t>(dayIndex) % rewardData.size()];
}

RewardItem DailyRewardDataContainer::RewardItemFromJson(const nlohmann::ordered_json& j) {
    RewardItem item;
    detail::ReadEnum(j, "itemType", item.itemType);
    detail::Read(j, "amount", item.amount);
    return item;
}

RewardData DailyRewardDataContainer::RewardDataFromJson(const nlohmann::ordered_json& j) {
    RewardData row;
    detail::Read(j, "dynamicEmeraldReward", row.dynamicEmeraldReward);
    detail::ReadRows(j, "rewardList", row.rewardList, RewardItemFromJson);
    return row;
}

std::shared_ptr<DailyRewardDataContainer> DailyRewardDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<DailyRewardDataContainer>();
    detail::ReadRows(j, "rewardData", c->rewardData, RewardDataFromJson);
    return c;
}
