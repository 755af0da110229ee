#include "game/liveops/AnalyticsManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK {

void AnalyticsManager::Initialize() {
    base::LogInfo("[AnalyticsManager] Initialize");
}

}  // namespace Game::Scripts::SDK
