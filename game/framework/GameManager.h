#pragma once
// Turns LevelLoadCall into the loader scene, counts won levels and starts the
// components of each new content scene.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"

class GameManager : public engine::Component {
public:
    void Initialize();
    void LoadLevel(const EventArgsPtr& args);
    void LevelSuccess(const EventArgsPtr& args);
    void LevelLoaded(const EventArgsPtr& args);
};
