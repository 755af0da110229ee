#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

class MinerDataContainer {
public:
    std::vector<int> minerPurchaseCosts;
    std::vector<float> minerSpeedGeneralMultipliers;

    // Cycles through the multipliers; an empty table fails (authoring error).
    float GetMinerSpeedGeneralMultiplier(int index) const;

    static std::shared_ptr<MinerDataContainer> FromJson(const nlohmann::ordered_json& j);
};
