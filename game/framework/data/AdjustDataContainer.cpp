#include "game/framework/data/AdjustDataContainer.h"

#include "game/framework/data/JsonRead.h"

namespace {
std::string FirstKey(const std::vector<AdjustData>& rows, int value, bool byType) {
    for (const auto& row : rows)
        if ((byType ? row.targetType : row.targetLevel) == value) return row.key;
    return {};
}

AdjustData RowFromJson(const nlohmann::ordered_json& r) {
    AdjustData row;
    content::Read(r, "key", row.key);
    content::Read(r, "targetLevel", row.targetLevel);
    content::Read(r, "targetType", row.targetType);
    return row;
}
}  // namespace

std::string AdjustDataContainer::GetLevelAdjustKey(int level) const { return FirstKey(LevelAdjustData, level, false); }
std::string AdjustDataContainer::GetIapAdjustKey(int type) const { return FirstKey(IapAdjustData, type, true); }
std::string AdjustDataContainer::GetInterAdjustKey(int count) const { return FirstKey(InternalAdjustData, count, false); }
std::string AdjustDataContainer::GetRewardedAdjustKey(int count) const { return FirstKey(RewardedAdjustData, count, false); }

std::shared_ptr<AdjustDataContainer> AdjustDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<AdjustDataContainer>();
    content::ReadRows(j, "LevelAdjustData", c->LevelAdjustData, RowFromJson);
    content::ReadRows(j, "IapAdjustData", c->IapAdjustData, RowFromJson);
    content::ReadRows(j, "InternalAdjustData", c->InternalAdjustData, RowFromJson);
    content::ReadRows(j, "RewardedAdjustData", c->RewardedAdjustData, RowFromJson);
    return c;
}
