/*
 * Chooses between the level table and the generator and hands out the waves. GetLevelData stores
 * its result in createdLevelData and sets _setLevelData; later calls return the same object,
 * whatever level is saved by then.
 */
#include "game/battle/LevelGenerationManager.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "game/battle/BattleServices.h"
#include "game/framework/data/LevelListDataContainer.h"

namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel {

LevelGenerationManager* LevelGenerationManager::Instance = nullptr;

LevelGenerationManager::~LevelGenerationManager() {
    // Clears the pointer only if it still refers to this object, so destroying an older manager
    // does not unregister a newer one.
    if (Instance == this) Instance = nullptr;
}

void LevelGenerationManager::Initialize() { Instance = this; }

const CreatedLevelData& LevelGenerationManager::GetLevelData() {
    if (_setLevelData) return createdLevelData;
    const int level = detail::SavedLevel();
    const LevelData* handMade = levelListDataContainer ? levelListDataContainer->GetLevelDataCheck(level) : nullptr;
    createdLevelData = handMade ? CreatedLevelData{handMade->waves} : GenerateLevel(level);
    _setLevelData = true;
    return createdLevelData;
}

CreatedLevelData LevelGenerationManager::GenerateLevel(int level) const {
    if (!levelGenerationData) {
        base::LogError(base::Format("[LevelGenerationManager] No generation settings; level {0} has no waves.", level));
        return {};
    }
    return NewBalanceSystemLevel::GenerateLevel(level, *levelGenerationData, engine::World().Rng());
}

void LevelGenerationManager::GenerateLevelButton() {
    // Leaves _setLevelData as it is: if it is still false, the next GetLevelData overwrites this
    // preview.
    createdLevelData = GenerateLevel(previewLevelToGenerate);
    base::LogInfo(base::Format("🧩 Generated Level {0} in Editor | WaveDatas: {1}", previewLevelToGenerate,
                           createdLevelData.waves.size()));
}

}  // namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel
