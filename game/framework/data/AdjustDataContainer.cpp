/*
 * Finds event keys in four tables that are read from JSON. The getters share one linear search and
 * differ only in the table and in the column compared: the type for purchases, the level column
 * for the rest.
 */
#include "game/framework/data/AdjustDataContainer.h"

#include "game/framework/data/JsonRead.h"

namespace {
// The first match wins. With rows "a" and "b" both at level 5, a search for 5 gives "a" and a
// search for 6 gives an empty string.
std::string FirstKey(const std::vector<AdjustData>& rows, int value, bool byType) {
    for (const auto& row : rows)
        if ((byType ? row.targetType : row.targetLevel) == value) return row.key;
    return {};
}

AdjustData RowFromJson(const nlohmann::ordered_json& r) {
    AdjustData row;
    detail::Read(r, "key", row.key);
    detail::Read(r, "targetLevel", row.targetLevel);
    detail::Read(r, "targetType", row.targetType);
    return row;
}
}  // namespace

std::string AdjustDataContainer::GetLevelAdjustKey(int level) const { return FirstKey(LevelAdjustData, level, false); }
std::string AdjustDataContainer::GetIapAdjustKey(int type) const { return FirstKey(IapAdjustData, type, true); }
// The count is compared with targetLevel for equality, not as a threshold: a row for 10 matches a
// count of 10 but not 11.
std::string AdjustDataContainer::GetInterAdjustKey(int count) const { return FirstKey(InternalAdjustData, count, false); }
std::string AdjustDataContainer::GetRewardedAdjustKey(int count) const { return FirstKey(RewardedAdjustData, count, false); }

std::shared_ptr<AdjustDataContainer> AdjustDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<AdjustDataContainer>();
    detail::ReadRows(j, "LevelAdjustData", c->LevelAdjustData, RowFromJson);
    detail::ReadRows(j, "IapAdjustData", c->IapAdjustData, RowFromJson);
    detail::ReadRows(j, "InternalAdjustData", c->InternalAdjustData, RowFromJson);
    detail::ReadRows(j, "RewardedAdjustData", c->RewardedAdjustData, RowFromJson);
    return c;
}
