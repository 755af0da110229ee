#pragma once
// The manager scene's user interface: shows the loading panel while a scene
// switch runs and starts every IInitializable below it.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"

class LoadingPanel;

class MenuManager : public engine::Component {
public:
    engine::Ref<LoadingPanel> loadingPanel;
    bool isInitialized = false;

    // Idempotent: later calls return at once.
    void Initialize();
    // Initialize() on every IInitializable below this object (itself and
    // inactive objects included), once each, in hierarchy order.
    void ChildrenIInitialize();

    void LoadingStart(const EventArgsPtr& args);
    void LoadingFinish(const EventArgsPtr& args);
    void LevelLoaded(const EventArgsPtr& args);
};
