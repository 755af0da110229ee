#pragma once
// Icons by kind. Reward items map onto sprite kinds and fall back to gold.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct SpriteData {
    FightSystem::SpriteType spriteType{};
    std::string sprite;
};

class SpriteDataContainer {
public:
    std::vector<SpriteData> spriteData;

    // One row per kind; a second row of the same kind fails.
    void BuildMap();
    // No fallback: a missing kind fails (base::KeyNotFoundException).
    const SpriteData& GetSpriteData(FightSystem::SpriteType type) const;
    // Falls back to the gold icon with a warning; none when even that is missing.
    const SpriteData* GetSpriteData(FightSystem::RewardItemType type) const;

    static std::shared_ptr<SpriteDataContainer> FromJson(const nlohmann::ordered_json& j);

private:
    std::optional<std::map<FightSystem::SpriteType, SpriteData>> _spriteDataDictionary;
};
