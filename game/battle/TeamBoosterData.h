#pragma once
// Every number that makes one side of a level stronger than its base data.
#include <nlohmann/json.hpp>

namespace Game::Scripts::QuarryRaiders::FightSystem {

struct TeamBoosterData {
    bool turretBoosterActive = false;
    bool shieldBoosterActive = false;
    bool goldBoosterActive = false;
    float goldIncomeMultiplier = 1;
    float spawnSpeedMultiplier = 1;
    float healthMultiplier = 1;
    float bossDamageMultiplier = 1;
    float damageMultiplier = 1;
    int criticalPercent = 0;
    int waveStartExtraGold = 0;
    int healthAddValue = 0;
    int damageAddValue = 0;
    int criticalAddValue = 0;
    int minerAddValue = 0;
    int armorAddValue = 0;
    bool buffActive = false;
    bool minerBuffActive = false;

    // The level's starting values; members absent from `row` keep the defaults above.
    static TeamBoosterData FromJson(const nlohmann::ordered_json& row);
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
