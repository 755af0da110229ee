#include "game/battle/InGameOfferChestAnimationController.h"

namespace Game::Scripts::QuarryRaiders::ChestOffer {

void InGameOfferChestAnimationController::PlayChestAnimation(std::function<void()> completedAction) {
    if (completedAction) completedAction();
}

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
