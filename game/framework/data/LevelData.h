#pragma once
// The waves a level is made of: a level is a list of waves, a wave a list of
// sub-waves, a sub-wave a timed burst of red characters that may bring a boss
// or a skill offer. Hand-made levels are authored in this shape; generated
// levels are built in it.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders::Level {

using FightSystem::CharacterType;
using FightSystem::SkillType;

// One sub-wave.
struct Wave {
    bool bossWave = false;
    bool skillActive = false;
    SkillType skillType = SkillType::MeteorSkill;
    int skillTargetCurrency = 0;
    int skillTargetCurrencyValue = 100;
    bool skillIsFree = false;
    float waveFirsWaitTime = 2.0f;
    float characterSpawnWaitTime = 0.5f;
    std::vector<CharacterType> characterTypes;

    static Wave FromJson(const nlohmann::ordered_json& j);
};

// One wave.
struct WaveData {
    std::vector<Wave> loverWaves;

    int GetTotalEnemyCount() const;
    // Any of its sub-waves brings a boss.
    bool HasBossWave() const;

    static WaveData FromJson(const nlohmann::ordered_json& j);
};

// A hand-made level.
struct LevelData {
    std::vector<WaveData> waves;

    static std::shared_ptr<LevelData> FromJson(const nlohmann::ordered_json& j);
};

// A row of the level table: the hand-made level played at a saved level number.
struct TargetLevelData {
    int level = 0;
    std::shared_ptr<LevelData> levelData;
};
// The waves a level actually plays.
struct CreatedLevelData {
    std::vector<WaveData> waves;
};

}  // namespace Game::Scripts::QuarryRaiders::Level
