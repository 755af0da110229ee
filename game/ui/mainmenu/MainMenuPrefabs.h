#pragma once
// The main menu's frame as the scene is built with it. Every button a player
// presses is an engine::Button below the returned roots; every panel and popup
// starts hidden.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace Game::Scripts::QuarryRaiders {
class MainMenuQueueManager;
class SettingsPanel;
class SpecialOfferButton;
namespace UI {
class SpecialOffer1Dragon;
class SpecialOffer2Ghost;
class SpecialOffer3SkipIt;
}  // namespace UI
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MainMenuMainPanel;
class MainMenuMapUnlocked;
class MmCurrencyPlusController;
class MmNavBar;
class MmRateUsPanel;
struct MainMenuContent;

// The bar with its five buttons, each with its active, inactive and locked
// looks and an unlock-level text; the buttons know the bar, their panel slots
// are empty, and the home button starts active. The scene fills the slots.
MmNavBar* BuildMmNavBar(engine::Transform* parent);

struct MainMenuFrame {
    MainMenuMainPanel* home = nullptr;
    engine::Button* playButton = nullptr;  // on the home panel: starts the next level
    MmNavBar* navBar = nullptr;
    MmCurrencyPlusController* plusController = nullptr;
    engine::Button* shopPlusButton = nullptr;
    engine::Button* skipTicketPlusButton = nullptr;
    MainMenuMapUnlocked* mapUnlocked = nullptr;
    MmRateUsPanel* rateUs = nullptr;
    SpecialOffer1Dragon* dragonOffer = nullptr;
    SpecialOffer2Ghost* ghostOffer = nullptr;
    SpecialOffer3SkipIt* skipItOffer = nullptr;
    SpecialOfferButton* dragonOfferButton = nullptr;  // on the home panel
    SettingsPanel* settings = nullptr;
    engine::Button* settingsButton = nullptr;  // on the home panel
    MainMenuQueueManager* queue = nullptr;
};

// The parts of the frame in drawing order below `root`: the home panel (the
// scene's main panels come right after it, under `frame.panels`), the bar with
// the currency plus buttons, the popups, the settings panel with its language
// list; the queue manager last, so it starts after every
// panel, and with it the opening of the home panel through the bar. The home
// button's panel slot holds the home panel; the other slots, the queue's
// tutorial manager and daily panel are the scene's to fill.
MainMenuFrame BuildMainMenuFrame(engine::Transform* root, const MainMenuContent& content);

// The holder of the scene's other main panels, drawn between the home panel
// and the bar.
engine::Transform* MainPanelsHolder(engine::Transform* root);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
