#pragma once
// Player stat upgrades: the accumulated bonus of each stat is a float
// preference stored under the stat's name.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct StatsData {
    FightSystem::StatsType statsType{};
    std::string activeSprite;
    std::string inactiveSprite;

    void AddValue(float value) const;
    float GetValue() const;
};

class StatsDataContainer {
public:
    std::vector<StatsData> statsData;

    // First row of the type, or none.
    const StatsData* GetStatsData(FightSystem::StatsType type) const;

    static std::shared_ptr<StatsDataContainer> FromJson(const nlohmann::ordered_json& j);
};
