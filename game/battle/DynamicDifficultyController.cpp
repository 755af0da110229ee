/*
 * Keeps the loss streak and the completed-level count in preferences and turns the latter into one
 * bonus, used for both enemy damage and enemy health. Initialize subscribes to the level results
 * and loads the saved state; each result then updates the preferences and recalculates. The loss
 * streak is tracked but has no part in the bonus.
 */
#include "game/battle/DynamicDifficultyController.h"

#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

namespace Game::Scripts::QuarryRaiders::Data {

void DynamicDifficultyController::Initialize() {
    // Without a manager or event bus nothing is subscribed, yet the saved values are still loaded.
    if (MainManager::Instance && MainManager::Instance->eventManager) {
        auto& bus = *MainManager::Instance->eventManager;
        bus.Register(EventTypes::LevelSuccess, EventHandler::Of<&DynamicDifficultyController::OnLevelSuccess>(this),
                     false);
        bus.Register(EventTypes::LevelFail, EventHandler::Of<&DynamicDifficultyController::OnLevelFailed>(this), false);
        bus.Register(EventTypes::RemoteConfigFetchCompleted,
                     EventHandler::Of<&DynamicDifficultyController::OnRemoteConfigFetchCompleted>(this), false);
    }
    activeLoseStreaks = engine::PlayerPrefs::GetInt(PrefKeys::kLoseStreaks, 0);
    CalculateDynamicDifficultyValues();
}

void DynamicDifficultyController::CalculateDynamicDifficultyValues() {
    int completed = engine::PlayerPrefs::GetInt(PrefKeys::kCompletedLevelCounterD, 0);
    // Adds 0.15 for each level beyond startLevel, without an upper limit: at the default 20, a
    // count of 20 gives 0 and 30 gives 1.5.
    float x = completed > startLevel ? static_cast<float>(completed - startLevel) * 0.15f : 0.0f;
    enemyTeamDamageAddValue = x;
    enemyTeamHealthAddValue = x;
}

void DynamicDifficultyController::OnLevelFailed(const EventArgsPtr&) {
    engine::PlayerPrefs::SetInt(PrefKeys::kLoseStreaks, engine::PlayerPrefs::GetInt(PrefKeys::kLoseStreaks, 0) + 1);
    activeLoseStreaks = engine::PlayerPrefs::GetInt(PrefKeys::kLoseStreaks, 0);
    CalculateDynamicDifficultyValues();
}

void DynamicDifficultyController::OnLevelSuccess(const EventArgsPtr&) {
    engine::PlayerPrefs::SetInt(PrefKeys::kLoseStreaks, 0);
    activeLoseStreaks = 0;
    // Stored before the recalculation, which reads the count back from preferences.
    engine::PlayerPrefs::SetInt(PrefKeys::kCompletedLevelCounterD,
                                engine::PlayerPrefs::GetInt(PrefKeys::kCompletedLevelCounterD, 0) + 1);
    CalculateDynamicDifficultyValues();
}

void DynamicDifficultyController::OnRemoteConfigFetchCompleted(const EventArgsPtr&) {}

}  // namespace Game::Scripts::QuarryRaiders::Data
