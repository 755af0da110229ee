#include "game/liveops/FacebookManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK {

void FacebookManager::Initialize() {
    base::LogInfo("[FacebookManager] Initialize");
}

}  // namespace Game::Scripts::SDK
