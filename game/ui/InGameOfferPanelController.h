#pragma once
// Opens the in-level shop and skip-ticket offer, from the head-up display's
// plus buttons, a booster panel short of gems or a skill button short of gems,
// and pauses the level while one is open - unless the level is paused already
// (a booster panel under it), in which case closing the offer leaves the pause
// to whoever made it. After the level's result panels were continued nothing
// opens any more.
#include "engine/Component.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

namespace MainMenu {
class ShopPanel;
}
class SpecialOffer3SkipItInGame;

class InGameOfferPanelController : public engine::Component {
public:
    MainMenu::ShopPanel* _shopPanel = nullptr;
    SpecialOffer3SkipItInGame* _specialOffer3SkipItInGame = nullptr;
    PanelManager* _activePanelManager = nullptr;  // the offer opened last
    bool timePaused = false;                      // this controller paused the level
    bool blockInGameOfferPanel = false;           // set by the result panels' continue

    void OpenOfferPanel(FightSystem::InGameOfferPanelType inGameOfferPanelType);
    void CloseOfferPanel();
};

// The in-level skip-ticket offer: its product buttons are content; its own
// behaviour is the close.
class SpecialOffer3SkipItInGame : public PanelManager, public IInitializable {
public:
    InGameOfferPanelController* _inGameOfferPanelController = nullptr;
    engine::Button* closeButton = nullptr;
    bool isPaused = false;

    void Initialize() override;
    void Appear(const EventArgsPtr& args = nullptr) override { PanelManager::Appear(args); }
    void CloseButtonClicked();
};

// A bundle's emerald amount, which grows with the player's level.
class DynamicEmeraldTextController : public engine::Component {
public:
    engine::Text* dynamicEmeraldText = nullptr;

    void OnEnable() override { SetDynamicEmeraldText(); }
    void SetDynamicEmeraldText();
};

}  // namespace Game::Scripts::QuarryRaiders::UI
