#include "game/liveops/FirebaseManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK {

void FirebaseManager::Initialize() {
    base::LogInfo("[FirebaseManager] Initialize");
    // No outside dependency to check on this platform.
    IsReady = true;
}

}  // namespace Game::Scripts::SDK
