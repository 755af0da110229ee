#include "game/liveops/AdjustManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK {

void AdjustManager::Initialize(RemoteConfigManager* remoteConfigManager, FirebaseManager* firebaseManager) {
    _remoteConfigManager = remoteConfigManager;
    _firebaseManager = firebaseManager;
    base::LogInfo("[AdjustManager] Initialize");
}

}  // namespace Game::Scripts::SDK
