#include "game/framework/data/LevelListDataContainer.h"

#include "game/framework/data/JsonRead.h"

std::shared_ptr<LevelListDataContainer> LevelListDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<LevelListDataContainer>();
    content::Read(j, "testLevelMode", c->testLevelMode);
    content::Read(j, "targetTestLevel", c->targetTestLevel);
    return c;
}

std::shared_ptr<DynamicDifficultyDataContainer> DynamicDifficultyDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<DynamicDifficultyDataContainer>();
    content::Read(j, "LoseDamageAddMultiplier", c->LoseDamageAddMultiplier);
    content::Read(j, "LoseHealthAddMultiplier", c->LoseHealthAddMultiplier);
    return c;
}
