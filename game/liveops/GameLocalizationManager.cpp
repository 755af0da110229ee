#include "game/liveops/GameLocalizationManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK::Localization {

GameLocalizationManager* GameLocalizationManager::Instance = nullptr;

base::Task<void> GameLocalizationManager::Initialize() {
    if (!Instance) Instance = this;
    base::LogInfo("[GameLocalizationManager] Initialize");
    return base::CompletedTask();
}

base::Task<std::string> GameLocalizationManager::GetStringAsync(const std::string& key) {
    return base::Task<std::string>::FromResult(key);
}

void GameLocalizationManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Game::Scripts::SDK::Localization
