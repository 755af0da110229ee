#pragma once
// Levels beyond the hand-made table are generated from a few recipes: a number
// of waves by level, one recipe per wave index (the last one reused), a boss
// recipe for the last wave from a given level on, and per sub-wave a spawn
// wait and a character count that change with the level and a weighted mix of
// the enemy types unlocked by then. Generation is a plain function of the
// level, these settings and a random source.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"
#include "game/framework/data/LevelData.h"

namespace engine {
class RandomSource;
}

namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel {

struct CharacterTypePercent {
    CharacterType characterType = CharacterType::RedMelee;
    float percent = 10.0f;  // a weight; the weights of a recipe need not add up to 100
};

struct EnemyCharacterUnlockRule {
    CharacterType characterType = CharacterType::RedMelee;
    int unlockLevel = 0;
};

struct EnemyCharacterUnlockData {
    std::vector<EnemyCharacterUnlockRule> unlockRules{{CharacterType::RedMelee, 0}, {CharacterType::RedArcher, 4}};

    // The first rule of the type decides; a type without a rule is unlocked.
    bool IsUnlocked(CharacterType type, int level) const;
    std::vector<CharacterType> GetUnlockedCharacters(int level) const;
};

// The recipe of one sub-wave.
struct SingleWaveCreateData {
    std::string levelPrefKey = "Level";
    float firstWaitTime = 1.0f;
    float spawnWaitStartValue = 3.0f;
    float spawnWaitMinValue = 1.0f;
    std::vector<float> spawnWaitPerLevelChanges;
    int characterSpawnStartCount = 10;
    int characterSpawnMaxCount = 100;
    std::vector<int> characterSpawnPerLevelChanges;
    std::vector<CharacterType> bannedCharacters;
    std::vector<CharacterTypePercent> characterTypePercents{{CharacterType::RedMelee, 50}, {CharacterType::RedArcher, 50}};

    // Every fighter of a sub-wave is listed when the level is generated, so
    // the recipe's start and maximum counts are read only from 0 to this.
    static constexpr int kMaxSpawnCount = 1000;

    // The start value plus one change per level below `level` (the last change
    // repeating once the list ends), never below the minimum.
    float GetSpawnWaitTime(int level) const;
    // The same accumulation of counts, never above the maximum.
    int GetSpawnCharacterCount(int level) const;
    bool IsBanned(CharacterType type) const;
    float GetFirstWaitTime() const { return firstWaitTime; }
    const std::vector<CharacterTypePercent>& GetPercentList() const { return characterTypePercents; }
    // The level stored under levelPrefKey (0 when absent).
    int GetCurrentLevel() const;
};

// The recipe of one wave: one entry per sub-wave; an absent entry is skipped.
struct WaveDataGenerator {
    std::vector<std::optional<SingleWaveCreateData>> singleWaves;
};

struct WaveLimitRule {
    int levelLessOrEqual = 0;
    int waveCount = 0;
};

struct WaveLimitData {
    std::vector<WaveLimitRule> rules{{1, 3}, {3, 4}, {4, 6}, {6, 10}};
    int defaultWaveCount = 10;

    // Every wave of a level is made when it starts, so a rule's count and the
    // default are read only from 0 to this.
    static constexpr int kMaxWaveCount = 100;

    // The rule with the smallest bound that still covers the level (the first
    // of equal bounds); the default when none covers it.
    int GetWaveCountForLevel(int level) const;
    int GetWaveCountFromPrefs(const std::string& key) const;
};

struct LevelGenerationData {
    int bossEnableConditionLevel = 5;
    std::optional<EnemyCharacterUnlockData> enemyCharacterUnlockData;
    std::optional<WaveLimitData> waveLimitData;
    std::optional<WaveDataGenerator> bossWaveDataGenerator;
    std::vector<WaveDataGenerator> waveDataGenerators;

    // The wave count of the limits, 6 without them.
    int GetWaveDataCountForLevel(int level) const;
    // The recipe at the index clamped to the list; none when the list is empty.
    const WaveDataGenerator* GetWaveDataGenerator(int index) const;

    static std::shared_ptr<LevelGenerationData> FromJson(const nlohmann::ordered_json& j);
};

CreatedLevelData GenerateLevel(int level, const LevelGenerationData& settings, engine::RandomSource& random);
WaveData GenerateWaveData(const WaveDataGenerator* recipe, int level, bool isBoss, const EnemyCharacterUnlockData* unlocks,
                          engine::RandomSource& random);
// The spawn order of one sub-wave of `totalCount` characters.
std::vector<CharacterType> GenerateCharacters(const SingleWaveCreateData& recipe, int level, int totalCount,
                                              const EnemyCharacterUnlockData* unlocks, engine::RandomSource& random);

}  // namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel
