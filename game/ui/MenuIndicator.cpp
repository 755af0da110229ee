/*
 * Subscribes before the first check; with no bus the subscription is skipped, yet the first check
 * still sets the object's active state from the subclass's Waiting().
 */
#include "game/ui/MenuIndicator.h"

#include "engine/GameObject.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"

namespace Game::Scripts::QuarryRaiders::UI {

void MenuIndicator::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::UpdateMmIndicator, EventHandler::Of<&MenuIndicator::UpdateIndicator>(this), true);
    UpdateIndicatorAction();
}

void MenuIndicator::UpdateIndicatorAction() { gameObject()->SetActive(Waiting()); }

}  // namespace Game::Scripts::QuarryRaiders::UI
