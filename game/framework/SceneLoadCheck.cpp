/*
 * Answers the two scene requests from the event bus: it switches the music, records the wanted
 * scene type and starts the load.
 */
#include "game/framework/SceneLoadCheck.h"

#include "game/framework/AudioManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

void SceneLoadCheck::Initialize() {
    // Needs the main manager and its event manager to exist already.
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::GoToMainMenu, EventHandler::Of<&SceneLoadCheck::GoToMainMenu>(this), false);
    bus.Register(EventTypes::GoToLevelScene, EventHandler::Of<&SceneLoadCheck::GoToLevelScene>(this), false);
}

void SceneLoadCheck::GoToMainMenu(const EventArgsPtr&) {
    if (auto& audio = MainManager::Instance->audioManager) audio->MainMenuMusicPlay();
    // Set before the load starts, so that code reacting to the start sees the new choice.
    NextLoadSceneType = LoadSceneType::MainMenuScene;
    EventRunner::LoadSceneStart();
}

void SceneLoadCheck::GoToLevelScene(const EventArgsPtr&) {
    if (auto& audio = MainManager::Instance->audioManager) audio->InGameMusicPlay();
    NextLoadSceneType = LoadSceneType::LevelScene;
    EventRunner::LoadSceneStart();
}

void SceneLoadCheck::LevelRestart() { EventRunner::LoadSceneStart(); }
