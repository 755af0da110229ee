#pragma once
// The sky behind the lane: it flashes on every tower hit and turns to its
// alarm colour for good once a boss is coming.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace engine {
class SpriteRenderer;
}

namespace Game::Scripts::QuarryRaiders {

class SkyController : public engine::Component, public IInitializable {
public:
    static constexpr float kBossTurnSeconds = 0.5f;
    static constexpr float kFlashHalfSeconds = 0.15f;

    engine::Color skyDefaultColor = engine::Color::white();
    engine::Color skyAnimationColor = engine::Color::red();
    engine::SpriteRenderer* skyRenderer = nullptr;
    bool skyAnimationActive = false;
    engine::Tween skyTween;
    bool bossWaveActive = false;

    void Initialize() override;
    void PlayerHealthReduceAction(const EventArgsPtr& args);
    void BossComing(const EventArgsPtr& args);
};

}  // namespace Game::Scripts::QuarryRaiders
