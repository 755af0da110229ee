#pragma once
// The chest that falls onto the field after a chest-offer wave. Its animation
// is not in the game yet: the chest lands at once and hands over to the chest
// offer panel straight away.
#include <functional>

#include "engine/Component.h"

namespace Game::Scripts::QuarryRaiders::ChestOffer {

class InGameOfferChestAnimationController : public engine::Component {
public:
    void PlayChestAnimation(std::function<void()> completedAction);
    void Cancel() {}
};

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
