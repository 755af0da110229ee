/*
 * Loads the hand-made level table and answers which level a number should play, with test mode
 * overriding the table. Levels stay owned by the container through shared pointers, and lookups
 * lend raw pointers. The dynamic difficulty loader beside it is a separate, plain record.
 */
#include "game/framework/data/LevelListDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

using Game::Scripts::QuarryRaiders::Level::LevelData;
using Game::Scripts::QuarryRaiders::Level::TargetLevelData;

const LevelData* LevelListDataContainer::GetLevelDataCheck(int level) const {
    // The test level is returned even when it is null; the table is not tried as a fallback.
    if (testLevelMode) return testLevelData.get();
    for (const auto& row : targetLevelData)
        if (row.level == level) return row.levelData.get();
    return nullptr;
}

void LevelListDataContainer::SetLevelForce(int level) const { engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level - 1); }

std::shared_ptr<LevelListDataContainer> LevelListDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<LevelListDataContainer>();
    detail::ReadRows(j, "targetLevelData", c->targetLevelData, [](const nlohmann::ordered_json& r) {
        TargetLevelData row;
        detail::Read(r, "level", row.level);
        // Without an object here the pointer stays null, so a lookup of this row looks the same to
        // callers as no row.
        if (auto it = r.find("levelData"); it != r.end() && it->is_object()) row.levelData = LevelData::FromJson(*it);
        return row;
    });
    detail::Read(j, "testLevelMode", c->testLevelMode);
    detail::Read(j, "targetTestLevel", c->targetTestLevel);
    if (auto it = j.find("testLevelData"); it != j.end() && it->is_object()) c->testLevelData = LevelData::FromJson(*it);
    return c;
}

std::shared_ptr<DynamicDifficultyDataContainer> DynamicDifficultyDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<DynamicDifficultyDataContainer>();
    detail::Read(j, "LoseDamageAddMultiplier", c->LoseDamageAddMultiplier);
    detail::Read(j, "LoseHealthAddMultiplier", c->LoseHealthAddMultiplier);
    return c;
}
