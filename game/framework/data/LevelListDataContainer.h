#pragma once
// The hand-made level table: the levels the designers made for given saved
// level numbers, and a test mode in which every level plays one test level.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/data/LevelData.h"

class LevelListDataContainer {
public:
    std::vector<Game::Scripts::QuarryRaiders::Level::TargetLevelData> targetLevelData;
    bool testLevelMode = false;
    int targetTestLevel = 0;
    std::shared_ptr<Game::Scripts::QuarryRaiders::Level::LevelData> testLevelData;

    // The test level in test mode; else the first row's level for `level`; else none.
    const Game::Scripts::QuarryRaiders::Level::LevelData* GetLevelDataCheck(int level) const;
    bool IsLastLevelFakeLevel(int) const { return false; }
    // Stores the saved level as `level` - 1, so that `level` is played next.
    void SetLevelForce(int level) const;

    static std::shared_ptr<LevelListDataContainer> FromJson(const nlohmann::ordered_json& j);
};

// Dynamic difficulty knobs; nothing reads them.
class DynamicDifficultyDataContainer {
public:
    float LoseDamageAddMultiplier = 0.05f;
    float LoseHealthAddMultiplier = 0.05f;

    static std::shared_ptr<DynamicDifficultyDataContainer> FromJson(const nlohmann::ordered_json& j);
};
