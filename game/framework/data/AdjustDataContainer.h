/*
 * Holds four tables of one row type, each with a lookup that turns a number into an event key.
 * FromJson creates and fills a container, and the lookups only read it.
 */
#pragma once
// Attribution event tokens by level, purchase kind and advertisement counts.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AdjustData {
    std::string key;
    int targetLevel = 0;
    // Compared only for the purchase table; the other three tables are matched by targetLevel.
    int targetType = 0;
};

class AdjustDataContainer {
public:
    std::vector<AdjustData> LevelAdjustData;
    std::vector<AdjustData> IapAdjustData;
    std::vector<AdjustData> InternalAdjustData;
    std::vector<AdjustData> RewardedAdjustData;

    // "" when no row matches.
    std::string GetLevelAdjustKey(int level) const;
    std::string GetIapAdjustKey(int type) const;
    // Accepts an enum value directly. The inner call passes an int, for which the non-template
    // overload is preferred, so it does not call itself.
    template <typename E>
    std::string GetIapAdjustKey(E type) const { return GetIapAdjustKey(static_cast<int>(type)); }
    std::string GetInterAdjustKey(int count) const;
    std::string GetRewardedAdjustKey(int count) const;

    static std::shared_ptr<AdjustDataContainer> FromJson(const nlohmann::ordered_json& j);
};
