#pragma once
// The main menu's bottom bar: five buttons (home, heroes, shop, stats, pet),
// exactly one of them active with its panel open. Anything that wants a
// main-menu panel opened calls the matching button's ActiveButton, so the bar's
// state and the open panel never disagree.
//
// Each button holds the panel it opens as a PanelManager slot, which the scene
// builder fills; a panel of any kind plugs in there.
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "game/ui/ShopPanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;
class MainMenuMainPanel;

class MmNavBarButtonController : public engine::Component {
public:
    bool locked = false;
    bool active = false;
    engine::GameObject* activeButtonGameObject = nullptr;
    engine::GameObject* inActiveButtonGameObject = nullptr;
    engine::GameObject* lockedGameObject = nullptr;  // may be absent
    engine::Button* button = nullptr;
    engine::Text* unLockLevelText = nullptr;
    MmNavBar* _mmNavBar = nullptr;

    // The click goes through the virtual ActiveButton, so a concrete button's
    // panel opens on a tap.
    void Start() override;

    // Does nothing while locked or already active; otherwise plays the click,
    // shows the active look and makes this the bar's active button (the
    // previous one goes inactive first).
    virtual void ActiveButton();
    virtual void InActiveButton();
    virtual void LockedButton();
    virtual void UnLockedButton();

private:
    bool _bound = false;
};

// A bar button that opens a panel: its panel appears on every ActiveButton,
// also when the bar step did nothing (already active, or locked: tutorials
// open a locked button's panel this way), and disappears on InActiveButton.
class MmNavBarPanelButtonController : public MmNavBarButtonController {
public:
    void ActiveButton() override;
    void InActiveButton() override;
    virtual PanelManager* Panel() const = 0;
};

class MmNavBarHomeButtonController : public MmNavBarPanelButtonController {
public:
    PanelManager* _mainMenuMainPanel = nullptr;
    PanelManager* Panel() const override { return _mainMenuMainPanel; }
};

class MmNavBarHeroesButtonController : public MmNavBarPanelButtonController {
public:
    PanelManager* _mainMenuDeckPanel = nullptr;
    PanelManager* Panel() const override { return _mainMenuDeckPanel; }
};

class MmNavBarShopButtonController : public MmNavBarPanelButtonController {
public:
    PanelManager* _shopPanel = nullptr;
    PanelManager* Panel() const override { return _shopPanel; }
};

// Locked until the player reaches the level of the stats tutorial; the level
// is read once, when the menu starts.
class MmNavBarStatsButtonController : public MmNavBarPanelButtonController, public IInitializable {
public:
    PanelManager* _statsPanel = nullptr;
    PanelManager* Panel() const override { return _statsPanel; }
    void Initialize() override;
    void UpdateLevelWordAsync();
};

class MmNavBarPetButtonController : public MmNavBarPanelButtonController {
public:
    PanelManager* _mainMenuPetPanel = nullptr;
    PanelManager* Panel() const override { return _mainMenuPetPanel; }
};

class MmNavBar : public PanelManager, public IMmNavBar {
public:
    MmNavBarButtonController* lastActiveButton = nullptr;
    MmNavBarHomeButtonController* homeButtonController = nullptr;
    MmNavBarHeroesButtonController* heroesButtonController = nullptr;
    MmNavBarShopButtonController* shopButtonController = nullptr;
    MmNavBarStatsButtonController* statsButtonController = nullptr;
    MmNavBarPetButtonController* petButtonController = nullptr;

    // The recorded button goes inactive (its panel fades out), then `button`
    // is recorded.
    void SetActiveButton(MmNavBarButtonController* button);
    // The shop's way home.
    void ActiveHomeButton() override;
};

// The target level of an onboarding row, 0 when the table has no such row
// (logged): a missing row locks nothing.
int OnBoardingTargetLevel(FightSystem::OnBoardingType type);

// "Level", a blank and `level` + 1 in the player's language, into `text`.
void ShowUnlockLevel(engine::Object& owner, engine::Text* text, int level);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
