#pragma once
// The falling egg of the pet's story: it drops onto its landing point with a
// burst and a camera punch, and later jumps away to where the pet appears.
#include <functional>

#include "engine/Component.h"

class PunchAnim;
namespace engine {
class Transform;
}

namespace Game::Scripts::QuarryRaiders::UI {

class PetTutorialObjectController : public engine::Component {
public:
    static constexpr float kFallSeconds = 0.7f;
    static constexpr float kShadowDelay = 0.2f;
    static constexpr float kShadowScale = 2.3f;
    static constexpr float kLandedWait = 1.0f;
    static constexpr float kBurstScale = 3.0f;
    static constexpr float kJumpPower = 3.0f;
    static constexpr float kJumpSeconds = 1.0f;

    PunchAnim* eggParentPunch = nullptr;
    engine::Transform* eggTransform = nullptr;
    engine::Transform* eggParentTransform = nullptr;
    engine::Transform* jumpTransform1 = nullptr;
    engine::Transform* jumpTransform2 = nullptr;
    engine::Transform* shadowTransform = nullptr;

    // The egg falls and lands; `completedAction` runs 1 s (unscaled) after the landing.
    void Stage0Action(std::function<void()> completedAction);
    // The egg jumps away to the second point, taking its scale.
    void Stage1Action();

private:
    void Landed(const std::function<void()>& completedAction);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
