#pragma once
// The plus buttons beside the main menu's currency counters (to the shop or
// the skip-ticket offer), and the controller that shows them only once the
// popup queue has finished.
#include <vector>

#include "engine/ui/Button.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PanelManager;

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

class MmPlusButton : public engine::Component {
public:
    FightSystem::PlusButtonType plusButtonType = FightSystem::PlusButtonType::Shop;
    engine::Button* plusButton = nullptr;
    MmNavBar* _mmNavBar = nullptr;
    PanelManager* _specialOffer3SkipIt = nullptr;

    void Awake() override;
    void PlusButtonClick();
};

class MmCurrencyPlusController : public engine::Component, public IInitializable {
public:
    std::vector<engine::GameObject*> currencyPlusObjects;

    void Initialize() override;
    void ShowAll(const EventArgsPtr& = nullptr);
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
