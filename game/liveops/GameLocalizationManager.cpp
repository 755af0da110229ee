#include "game/liveops/GameLocalizationManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK::Localization {

base::Task<void> GameLocalizationManager::Initialize() {
    base::LogInfo("[GameLocalizationManager] Initialize");
    return base::CompletedTask();
}

}  // namespace Game::Scripts::SDK::Localization
