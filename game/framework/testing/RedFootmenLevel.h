#pragma once
// Test support: a hand-made level of red footmen played in place of the level
// list's, one sub-wave per wave, with the given waits.
#include <memory>
#include <span>

#include "game/framework/DataManager.h"
#include "game/framework/data/LevelData.h"
#include "game/framework/data/LevelListDataContainer.h"

namespace Game::Scripts::Framework::fixtures {

struct RedFootmenWaits {
    float firstWait = 1.0f;  // before a wave's first fighter
    float spawnWait = 1.0f;  // between its fighters
};

// Saved level `targetLevel - 1` plays it; the other levels are the list's.
inline void UseRedFootmenLevel(DataManager& data, std::span<const int> redsPerWave, RedFootmenWaits waits, int targetLevel) {
    namespace Level = Game::Scripts::QuarryRaiders::Level;
    auto level = std::make_shared<Level::LevelData>();
    for (int reds : redsPerWave) {
        Level::Wave sub;
        sub.waveFirsWaitTime = waits.firstWait;
        sub.characterSpawnWaitTime = waits.spawnWait;
        sub.characterTypes.assign(static_cast<std::size_t>(reds), Game::Scripts::QuarryRaiders::FightSystem::CharacterType::RedMelee);
        level->waves.push_back(Level::WaveData{{sub}});
    }
    data.levelListDataContainer->testLevelMode = true;
    data.levelListDataContainer->targetTestLevel = targetLevel;
    data.levelListDataContainer->testLevelData = level;
}

}  // namespace Game::Scripts::Framework::fixtures
