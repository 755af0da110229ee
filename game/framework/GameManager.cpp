/*
 * Reacts to three bus events: a load request opens the loader scene, a success raises the saved
 * level, and a finished load picks the active scene and starts the level's components. The
 * handlers share no fields; progress lives in the preferences.
 */
#include "game/framework/GameManager.h"

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

void GameManager::Initialize() {
    // Both the MainManager instance and its event manager must exist before this runs, as neither
    // pointer is checked.
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::LevelLoadCall, EventHandler::Of<&GameManager::LoadLevel>(this), false);
    bus.Register(EventTypes::LevelSuccess, EventHandler::Of<&GameManager::LevelSuccess>(this), false);
    bus.Register(EventTypes::LevelLoaded, EventHandler::Of<&GameManager::LevelLoaded>(this), false);
}

void GameManager::LoadLevel(const EventArgsPtr&) {
    // Additive loading leaves the scenes already open in place. The call only starts the load; the
    // work after it waits for LevelLoaded.
    engine::SceneManager::LoadSceneAsync(LevelManager::kLoaderScene, engine::LoadSceneMode::Additive);
}

void GameManager::LevelSuccess(const EventArgsPtr&) {
    // A missing key counts as 0, so the first win stores 1.
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) + 1);
}

void GameManager::LevelLoaded(const EventArgsPtr& args) {
    // With arguments of another type the active scene stays as it is, but the components below are
    // still started.
    if (auto* loaded = ArgsIf<LevelLoadedArgs>(args); loaded && !loaded->useManagerSceneLightSettings) {
        auto scene = engine::SceneManager::GetSceneByPath(MainManager::Instance->LastLoadedScene());
        if (scene.IsValid() && scene.isLoaded()) engine::SceneManager::SetActiveScene(scene);
    }
    auto checks = engine::FindObjectsOfType<LevelInitializableCheck>(true);
    if (checks.empty()) {
        // Skipping keeps the later LevelLoaded handlers (purchases, audio) running.
        base::LogError("[GameManager] The loaded content scene has no LevelInitializableCheck; its components are not started.");
        return;
    }
    // Only the first check found is called, so one per loaded level is what this expects.
    checks.front()->LevelInitialized();
}
