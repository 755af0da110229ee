/*
 * Sends a tap on a currency's plus button either to the skip-ticket offer or, through the
 * navigation bar's shop button, to the shop, so that the bar's own state follows. A separate
 * controller hides the plus objects at start and shows them when the bus reports the end of the
 * popup queue.
 */
#include "game/ui/mainmenu/MmPlus.h"

#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/EventManager.h"
#include "game/framework/PanelManager.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

void MmPlusButton::Awake() { BindClick<&MmPlusButton::PlusButtonClick>(plusButton, this); }

void MmPlusButton::PlusButtonClick() {
    switch (plusButtonType) {
        case FightSystem::PlusButtonType::SkipTicket:
            if (_specialOffer3SkipIt) _specialOffer3SkipIt->Appear(nullptr);
            break;
        case FightSystem::PlusButtonType::Shop:
            if (_mmNavBar && _mmNavBar->shopButtonController) _mmNavBar->shopButtonController->ActiveButton();
            break;
    }
}

void MmCurrencyPlusController::Initialize() {
    // Hidden before the bus is looked up, so without a bus they stay hidden until ShowAll is
    // called directly.
    for (auto* plus : currencyPlusObjects) Show(plus, false);
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::MainMenuQueueEnded, EventHandler::Of<&MmCurrencyPlusController::ShowAll>(this), true);
}

void MmCurrencyPlusController::ShowAll(const EventArgsPtr&) {
    for (auto* plus : currencyPlusObjects) Show(plus, true);
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
