#include "game/liveops/GameStateManager.h"

#include "base/Log.h"

void GameStateManager::Initialize() {
    base::LogInfo("[GameStateManager] Initialize");
}
