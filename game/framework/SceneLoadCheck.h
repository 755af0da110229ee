#pragma once
// Turns the requests to go to the main menu or into a level into a scene switch.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"

class SceneLoadCheck : public engine::Component {
public:
    LoadSceneType NextLoadSceneType = LoadSceneType::MainMenuScene;

    void Initialize();
    void GoToMainMenu(const EventArgsPtr& args);
    void GoToLevelScene(const EventArgsPtr& args);
    // Reloads the current choice without changing the music; the game itself never calls it.
    void LevelRestart();
};
