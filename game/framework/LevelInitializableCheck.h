#pragma once
// Sits at the root of every content scene and starts the scene's components
// through IInitializable, inactive objects included, in hierarchy order.
#include "engine/Component.h"

class LevelInitializableCheck : public engine::Component {
public:
    bool GameScene = true;

    void LevelInitialized();
};
