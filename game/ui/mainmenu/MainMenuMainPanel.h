#pragma once
// The main menu's first page: the current map theme with its number and
// progress, the gems its completion pays, a mark for hard levels, and shortcut
// buttons to the other panels. Its appearance starts the popup queue.
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/IInitializable.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/PanelManager.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

class MainMenuMainPanel : public PanelManager, public IInitializable {
public:
    engine::Button* statsButton = nullptr;
    engine::Button* deckButton = nullptr;
    engine::Button* deckButton2 = nullptr;
    engine::Button* petButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::Button* dailyButton = nullptr;
    engine::Text* themeNameText = nullptr;
    engine::Text* mapCompletedReward1 = nullptr;
    engine::Text* mapCompletedReward2 = nullptr;
    engine::Image* missionProgressImage = nullptr;
    engine::GameObject* hardLevelsButton = nullptr;
    PanelManager* _mainMenuStatsPanel = nullptr;
    PanelManager* _mainMenuDeckPanel = nullptr;
    PanelManager* _mainMenuDailyPanel = nullptr;
    MmNavBar* _mmNavBar = nullptr;

    // Takes the canvas group the scene set (the base Initialize is not run).
    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void SetTheme();
    void UpdateThemeText(const EventArgsPtr& = nullptr);
    void CheckHardLevelsButton();
    void StatsButtonClicked();
    void DeckButtonClicked();
    void PetSecretButton();
    void DailyButtonOpen();
    // The click only: the scene adds the shop button's way to the shop.
    void ShopButtonOpen();
};

// Shown by the popup queue when the player has just reached a new map theme:
// the new map, and a claim of the gems the map before it pays.
class MainMenuMapUnlocked : public PanelManager {
public:
    engine::Text* currencyText1 = nullptr;
    engine::Text* currencyText2 = nullptr;
    engine::Text* mapNameText = nullptr;
    engine::Image* themeImage = nullptr;
    engine::Button* claimButton = nullptr;
    const ThemeData* _themeData = nullptr;
    const ThemeData* _themePrevious = nullptr;

    void Awake() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void SetTheme(const ThemeData& theme);
    void UpdateThemeText(const EventArgsPtr& = nullptr);
    void ClaimButtonClicked();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
