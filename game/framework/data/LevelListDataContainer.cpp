#include "game/framework/data/LevelListDataContainer.h"

#include "game/framework/data/JsonRead.h"

std::shared_ptr<LevelListDataContainer> LevelListDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<LevelListDataContainer>();
    detail::Read(j, "testLevelMode", c->testLevelMode);
    detail::Read(j, "targetTestLevel", c->targetTestLevel);
    return c;
}

std::shared_ptr<DynamicDifficultyDataContainer> DynamicDifficultyDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<DynamicDifficultyDataContainer>();
    detail::Read(j, "LoseDamageAddMultiplier", c->LoseDamageAddMultiplier);
    detail::Read(j, "LoseHealthAddMultiplier", c->LoseHealthAddMultiplier);
    return c;
}
