#pragma once
// The main menu's selling panels as the scene is built with them: heroes (with
// its fighters and towers tabs), stats, pet (with its onboarding popup and the
// unlock card), daily reward, the backdrop's pet figure and the two red dots.
// Every button a player presses is an engine::Button below the returned
// roots; every panel starts hidden. The scene connects them to its bar.
#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders::UI {
class BlockRaycastPanel;
class MainMenuUnlockItemPanel;
class OnBoardingUI;
}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

struct MenuPanelContent;
class MmNavBar;
class MainMenuDeckPanel;
class TowerAreaPanelController;
class MainMenuStatsPanel;
class MainMenuPetPanel;
class MainMenuDailyPanel;
class PetShowControllerMainMenu;
class HeroUpgradeIndicator;
class PetUpgradeIndicator;

struct MenuPanels {
    MainMenuDeckPanel* heroes = nullptr;
    TowerAreaPanelController* tower = nullptr;
    MainMenuStatsPanel* stats = nullptr;
    MainMenuPetPanel* pet = nullptr;
    OnBoardingUI* petOnBoarding = nullptr;
    MainMenuUnlockItemPanel* unlockCard = nullptr;
    MainMenuDailyPanel* daily = nullptr;
    PetShowControllerMainMenu* petShow = nullptr;
    HeroUpgradeIndicator* heroIndicator = nullptr;
    PetUpgradeIndicator* petIndicator = nullptr;
    // Over every panel while an egg cracks; the scene places it above the bar.
    BlockRaycastPanel* blocker = nullptr;
};

// The panels under `root`, in drawing order; the blocker is built by BuildMenuBlocker.
MenuPanels BuildMenuPanels(engine::Transform* root, const MenuPanelContent& content);
// A hidden blocker under `parent`: place it after everything it must cover.
BlockRaycastPanel* BuildMenuBlocker(engine::Transform* parent);
// Puts the heroes, stats and pet panels into the bar's slots, hands the bar
// (and the blocker) to every panel that opens the shop or goes home, and puts
// the red dots on the bar's heroes and pet buttons.
void ConnectMenuPanels(MenuPanels& panels, MmNavBar* bar, BlockRaycastPanel* blocker);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
