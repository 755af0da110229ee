#include "game/framework/Installers.h"

#include "game/battle/CharacterInformationDataContainer.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/TeamBoosterManager.h"

engine::SceneRegistry* GlobalContainer::Container = nullptr;

void GlobalInstaller::InstallBindings(engine::SceneRegistry& registry) {
    _registry = &registry;
    GlobalContainer::SetContainer(&registry);
}

void GlobalInstaller::OnDestroy() {
    if (GlobalContainer::Container == _registry) GlobalContainer::SetContainer(nullptr);
}

// Binding order of the level scene (each the one component of that type in the
// scene, inactive objects included): InGamePanel, WaveCompletedPanel,
// InGameWinPanel, InGameLosePanel, WaveManager, GameFlowManager,
// TeamBoosterManager, PlayerMinersManager, InGameUnlockItemPanel, SkillManager,
// InGameBossAlertPanel, BoosterBuyPanel, CharacterManager, MultiDamageManager,
// InGameTutorialManager, ShopPanel, SettingsPanel, InGameAdsBreakPanel,
// InGamePausedGame, TowerController, BoosterBuyPanelWithRewarded,
// InGameChestOfferPanel, RedEffectUIController, SpecialOffer3SkipItInGame,
// InGameOfferPanelController. A type is bound here once its component exists.
void InGameSceneInstaller::InstallBindings(engine::SceneRegistry& registry) {
    namespace fight = Game::Scripts::QuarryRaiders::FightSystem;
    registry.Bind<CharacterInformationDataContainer>(characterInformationDataContainer.get());
    registry.BindFromHierarchy<fight::TeamBoosterManager>();
    registry.BindFromHierarchy<fight::CharacterManager>();
    registry.BindFromHierarchy<Game::Scripts::QuarryRaiders::MultiDamageManager>();
}

// Binding order of the main menu: MainMenuMainPanel, MainMenuStatsPanel,
// MainMenuDeckPanel, MainMenuMapUnlocked, MainMenuPetPanel, ShopPanel,
// MainMenuTutorialManager, MainMenuDailyPanel, SpecialOffer1Dragon,
// SpecialOffer2Ghost, SpecialOffer3SkipIt, SettingsPanel, MmNavBar,
// MmRateUsPanel, BlockRaycastPanel, MainMenuUnlockItemPanel,
// PetShowControllerMainMenu. A type is bound here once its component exists.
void MainMenuSceneInstaller::InstallBindings(engine::SceneRegistry&) {}
