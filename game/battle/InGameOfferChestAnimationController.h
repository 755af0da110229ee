#pragma once
// The chest that falls onto the field after a chest-offer wave: it drops,
// lands with a big camera punch, a sound and a burst, hands over to the chest
// offer panel 1.9 s after the start and is gone again 1 s later. It runs on
// game time, like every wait of the battle.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/anim/SkeletonData.h"

namespace engine {
class ParticleBurst;
}

namespace Game::Scripts::QuarryRaiders {
class SkeletonAnimationController;
}

namespace Game::Scripts::QuarryRaiders::ChestOffer {

class InGameOfferChestAnimationController : public engine::Component {
public:
    static constexpr float kBeforeFall = 0.15f;
    static constexpr float kFalling = 0.1f;
    static constexpr float kLanding = 0.65f;
    static constexpr float kBurst = 1.0f;
    static constexpr float kAfterOffer = 1.0f;
    static constexpr float kLandedScale = 1.25f;
    static constexpr const char* kFallingClip = "ChestFalling";

    SkeletonAnimationController* skeletonAnimationController = nullptr;
    engine::ParticleBurst* explosionParticle = nullptr;
    engine::Coroutine _routine;

    // Starts the fall afresh (a running one is dropped); `completedAction` opens the offer.
    void PlayChestAnimation(std::function<void()> completedAction);
    void Cancel();

private:
    engine::Routine Fall(std::function<void()> completedAction);
};

// The chest under `parent`, hidden until it falls; its skeleton plays `skeleton`'s "ChestFalling".
InGameOfferChestAnimationController* BuildOfferChest(engine::Transform* parent,
                                                     std::shared_ptr<const engine::SkeletonData> skeleton);

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
