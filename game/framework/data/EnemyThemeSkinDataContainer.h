#pragma once
// Skeleton skin names of the red characters, one per map theme.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct EnemyThemeSkinData {
    FightSystem::CharacterType characterType{};
    std::vector<std::string> themeSkinTypeNames;

    // The theme's name, or the first name for a theme past the list.
    std::string GetThemeSkinName(int themeIndex) const;
};

class EnemyThemeSkinDataContainer {
public:
    std::vector<EnemyThemeSkinData> enemyThemeSkinData;

    void Initialize();  // builds the map; a repeated type fails
    const EnemyThemeSkinData& GetEnemyThemeSkinData(FightSystem::CharacterType characterType) const;

    static std::shared_ptr<EnemyThemeSkinDataContainer> FromJson(const nlohmann::ordered_json& j);

private:
    std::map<FightSystem::CharacterType, EnemyThemeSkinData> _enemyThemeSkinData;
};
