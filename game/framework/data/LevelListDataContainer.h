#pragma once
// The hand-made level table. Minimal form for the data manager (test mode only);
// the level data code adds the levels themselves.
#include <memory>

#include <nlohmann/json.hpp>

class LevelListDataContainer {
public:
    bool testLevelMode = false;
    int targetTestLevel = 0;

    static std::shared_ptr<LevelListDataContainer> FromJson(const nlohmann::ordered_json& j);
};

// Dynamic difficulty knobs; nothing reads them.
class DynamicDifficultyDataContainer {
public:
    float LoseDamageAddMultiplier = 0.05f;
    float LoseHealthAddMultiplier = 0.05f;

    static std::shared_ptr<DynamicDifficultyDataContainer> FromJson(const nlohmann::ordered_json& j);
};
