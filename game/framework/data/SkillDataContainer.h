#pragma once
// Skill rows. Minimal form for the data manager; the skill code extends it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct SkillData {
    FightSystem::SkillType skillType{};
    float damage = 50.0f;
    float radius = 3.0f;
    std::string skillSprite;
    float skillWaitTime = 30.0f;
    FightSystem::MultiDamageType multiDamageType = FightSystem::MultiDamageType::MeteorExplosion;
};

class SkillDataContainer {
public:
    std::vector<SkillData> skillData;

    // Logs an error and gives none for a type without a row.
    const SkillData* GetSkillData(FightSystem::SkillType skillType) const;

    static std::shared_ptr<SkillDataContainer> FromJson(const nlohmann::ordered_json& j);
};
