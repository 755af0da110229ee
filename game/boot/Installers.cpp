/*
 * Fills scene registries so that components can look each other up by type, and publishes one
 * registry for code that belongs to no single scene. The global installer binds nothing itself: it
 * stores the registry it is given in a static pointer and clears that pointer when destroyed. The
 * level and main-menu installers keep no state from the call and only add bindings to the registry
 * passed in. The static pointer is thus the one piece of state shared here, and it is usable only
 * between the global installer's InstallBindings and its OnDestroy.
 */
#include "game/boot/Installers.h"

#include "game/battle/CharacterManager.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/SkillManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/TowerController.h"
#include "game/battle/WaveManager.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/InGameAdsBreakPanel.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/InGameUnlockItemPanel.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/WaveCompletedPanel.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"
#include "game/ui/BlockRaycastPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/mainmenu/MainMenuDailyPanel.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MainMenuPetPanel.h"
#include "game/ui/mainmenu/MainMenuStatsPanel.h"
#include "game/ui/mainmenu/MainMenuUnlockItemPanel.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MmRateUsPanel.h"
#include "game/ui/mainmenu/SpecialOffers.h"
#include "game/framework/data/CharacterInformationDataContainer.h"

// Null before a global installer has run and again after the publishing one is destroyed, so
// readers need a null check. The pointer owns nothing.
engine::SceneRegistry* GlobalContainer::Container = nullptr;

void GlobalInstaller::InstallBindings(engine::SceneRegistry& registry) {
    // Kept so that OnDestroy can tell whether the published registry is still the one this
    // installer set.
    _registry = &registry;
    GlobalContainer::SetContainer(&registry);
}

void GlobalInstaller::OnDestroy() {
    // Clears the pointer only if it is still this installer's own. If installer A published
    // registry 1 and B then published registry 2, destroying A compares 2 with 1 and leaves B's
    // registry in place. Clearing without the test would cut off B's users.
    if (GlobalContainer::Container == _registry) GlobalContainer::SetContainer(nullptr);
}

// Bound as single instances, in this order, each the one component of its type
// in the scene (inactive objects included); the panels and level managers of
// the scene join at their place as they are built.
void InGameSceneInstaller::InstallBindings(engine::SceneRegistry& registry) {
    namespace qr = Game::Scripts::QuarryRaiders;
    namespace fight = qr::FightSystem;
    namespace ui = qr::UI;
    // Unlike the bindings below, this one hands over an existing object instead of naming a type
    // to find in the scene. Only the raw pointer is passed, so the registry gains no share of
    // ownership and the container must stay alive, through this installer's shared_ptr or another
    // owner, while the binding is in use.
    registry.Bind<CharacterInformationDataContainer>(characterInformationDataContainer.get());
    registry.BindFromHierarchy<ui::InGamePanel>();
    registry.BindFromHierarchy<ui::WaveCompletedPanel>();
    registry.BindFromHierarchy<ui::InGameWinPanel>();
    registry.BindFromHierarchy<ui::InGameLosePanel>();
    registry.BindFromHierarchy<qr::Level::WaveManager>();
    registry.BindFromHierarchy<qr::GameFlowManager>();
    registry.BindFromHierarchy<fight::TeamBoosterManager>();
    registry.BindFromHierarchy<qr::Level::PlayerMinersManager>();
    registry.BindFromHierarchy<ui::InGameUnlockItemPanel>();
    registry.BindFromHierarchy<qr::SkillManager>();
    registry.BindFromHierarchy<ui::InGameBossAlertPanel>();
    registry.BindFromHierarchy<fight::CharacterManager>();
    registry.BindFromHierarchy<qr::MultiDamageManager>();
    registry.BindFromHierarchy<qr::Tutorial::InGameTutorialManager>();
    registry.BindFromHierarchy<qr::SettingsPanel>();
    registry.BindFromHierarchy<ui::InGameAdsBreakPanel>();
    registry.BindFromHierarchy<qr::TowerController>();
    registry.BindFromHierarchy<ui::InGameChestOfferPanel>();
    registry.BindFromHierarchy<ui::RedEffectUIController>();
    registry.BindFromHierarchy<ui::InGameOfferPanelController>();
}

// Bound in this order.
void MainMenuSceneInstaller::InstallBindings(engine::SceneRegistry& registry) {
    namespace qr = Game::Scripts::QuarryRaiders;
    namespace mm = qr::UI::MainMenu;
    registry.BindFromHierarchy<mm::MainMenuMainPanel>();
    registry.BindFromHierarchy<mm::MainMenuStatsPanel>();
    registry.BindFromHierarchy<mm::MainMenuDeckPanel>();
    registry.BindFromHierarchy<mm::MainMenuMapUnlocked>();
    registry.BindFromHierarchy<mm::MainMenuPetPanel>();
    registry.BindFromHierarchy<mm::ShopPanel>();
    registry.BindFromHierarchy<qr::Tutorial::MainMenuTutorialManager>();
    registry.BindFromHierarchy<mm::MainMenuDailyPanel>();
    registry.BindFromHierarchy<qr::UI::SpecialOffer1Dragon>();
    registry.BindFromHierarchy<qr::UI::SpecialOffer2Ghost>();
    registry.BindFromHierarchy<qr::UI::SpecialOffer3SkipIt>();
    // The level scene binds this same type. The two do not clash because each scene's installer
    // writes to its own scene's registry.
    registry.BindFromHierarchy<qr::SettingsPanel>();
    registry.BindFromHierarchy<mm::MmNavBar>();
    registry.BindFromHierarchy<mm::MmRateUsPanel>();
    registry.BindFromHierarchy<qr::UI::BlockRaycastPanel>();
    registry.BindFromHierarchy<qr::UI::MainMenuUnlockItemPanel>();
    registry.BindFromHierarchy<mm::PetShowControllerMainMenu>();
}
