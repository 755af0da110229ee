#pragma once
// Scene installers: each content scene binds its key components as single
// instances in the scene's registry, so the scene's components find each other
// there instead of searching. Binding happens when the scene is built, before
// the scene's components are started through IInitializable.
#include <memory>

#include "engine/Component.h"
#include "engine/SceneManager.h"

class CharacterInformationDataContainer;

// The global installer's registry, for code outside any one scene.
class GlobalContainer {
public:
    static engine::SceneRegistry* Container;
    static void SetContainer(engine::SceneRegistry* container) { Container = container; }
};

class GlobalInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::SceneRegistry& registry) override;
    void OnDestroy() override;

private:
    engine::SceneRegistry* _registry = nullptr;
};

// Every level scene. A component the level scene binds is added to
// InstallBindings (Installers.cpp) at its place in the binding order.
class InGameSceneInstaller : public engine::Component, public engine::IInstaller {
public:
    std::shared_ptr<CharacterInformationDataContainer> characterInformationDataContainer;

    void InstallBindings(engine::SceneRegistry& registry) override;
};

// The main-menu scene.
class MainMenuSceneInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::SceneRegistry& registry) override;
};
