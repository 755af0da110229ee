#pragma once
// One pooled coin or gem on the battlefield: it pops out of a killed enemy,
// hops aside and lies there until a magnet pulls it in.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

class GameObjectPoolElement;
namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::CurrencyDrop {

// The sprite of a currency: gold, green gem, anything else purple gem (none when
// the sprite table lacks it, logged).
engine::Sprite CurrencySprite(int currencyID);

class CurrencyDropObject : public engine::Component {
public:
    // Each flight to a magnet takes this long.
    static constexpr float kFlightSeconds = 0.2f;

    int currencyID = 0;  // 0 gold, 1 green gem, 2 purple gem
    int currencyValue = 0;
    GameObjectPoolElement* gameObjectPoolElement = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    float horizontalOffsetMax = 2;
    float xClampMin = -6;
    float xClampMax = 6;
    float jumpPower = 1.1f;
    float jumpDuration = 0.45f;
    engine::Ease jumpEase = engine::Ease::OutQuad;
    float scaleDuration = 0.2f;
    engine::Ease scaleEase = engine::Ease::OutBack;
    bool initialized = false;
    engine::Sequence _seq;
    engine::Tween _moveTween;

    // Pops the drop out at `position`; once it has landed it joins the drop
    // manager's pile of its currency.
    void CurrencyDrop(engine::Vector3 position, int currency, int value);
    // Flies to `targetTransform` after `delay`, then runs `completedAction` and
    // goes back to its pool.
    void MoveToCollectArea(engine::Transform& targetTransform, float delay, std::function<void()> completedAction);

private:
    void ResetAction();
};

}  // namespace Game::Scripts::QuarryRaiders::CurrencyDrop
