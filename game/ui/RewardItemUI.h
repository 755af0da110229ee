#pragma once
// One reward item as a picture and an amount: a slot of the daily calendar and
// a flying item of the reward show.
#include "engine/Component.h"
#include "engine/render/Sprite.h"

class PunchAnim;
namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::Daily {

class RewardItemUI : public engine::Component {
public:
    PunchAnim* punchAnim = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* amountText = nullptr;

    void Bind(const engine::Sprite& sprite, int amount) {
        SetIcon(sprite);
        SetAmount(amount);
    }
    // The icon is shown exactly when there is a sprite to show.
    void SetIcon(const engine::Sprite& sprite);
    // "x" and the amount; amounts below 2 read "x1".
    void SetAmount(int amount);
};

}  // namespace Game::Scripts::QuarryRaiders::UI::Daily
