#include "game/boot/Installers.h"

#include "game/battle/CharacterManager.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/data/CharacterInformationDataContainer.h"

engine::SceneRegistry* GlobalContainer::Container = nullptr;

void GlobalInstaller::InstallBindings(engine::SceneRegistry& registry) {
    _registry = &registry;
    GlobalContainer::SetContainer(&registry);
}

void GlobalInstaller::OnDestroy() {
    if (GlobalContainer::Container == _registry) GlobalContainer::SetContainer(nullptr);
}

// Bound as single instances, in this order, each the one component of its type
// in the scene (inactive objects included); the panels and level managers of
// the scene join at their place as they are built.
void InGameSceneInstaller::InstallBindings(engine::SceneRegistry& registry) {
    namespace fight = Game::Scripts::QuarryRaiders::FightSystem;
    registry.Bind<CharacterInformationDataContainer>(characterInformationDataContainer.get());
    registry.BindFromHierarchy<fight::TeamBoosterManager>();
    registry.BindFromHierarchy<fight::CharacterManager>();
    registry.BindFromHierarchy<Game::Scripts::QuarryRaiders::MultiDamageManager>();
}

// The main menu's panels and controllers bind here as they are built.
void MainMenuSceneInstaller::InstallBindings(engine::SceneRegistry&) {}
