#pragma once
// Test support: the blue side's blows, without fighting - every red fighter
// that has come onto the field (walking or spawned) dies now.
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"

namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures {

// The number killed; none without a character manager.
inline int KillArrivedReds(CharacterManager* characters = CharacterManager::Instance) {
    if (!characters) return 0;
    auto reds = characters->spawnedEnemyCharacters;
    reds.insert(reds.end(), characters->activeEnemyCharacters.begin(), characters->activeEnemyCharacters.end());
    int killed = 0;
    for (auto* red : reds)
        if (!red->die) {
            red->OnDie();
            ++killed;
        }
    return killed;
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures
