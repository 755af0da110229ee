#pragma once
// A pooled collector: placed above a pile, it pulls every drop of the pile to
// itself, credits each one as it arrives with the running sum shown, then
// shrinks away.
#include <vector>

#include "engine/Component.h"
#include "engine/tween/Tween.h"

class GameObjectPoolElement;
class PunchAnim;
namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::CurrencyDrop {

class CurrencyDropObject;

class CurrencyMagnet : public engine::Component {
public:
    static constexpr float kHeight = 13.0f;           // above the lane
    static constexpr float kHeightSpread = 1.5f;      // random either way
    static constexpr float kFlightStagger = 0.1f;     // between two drops' departures
    static constexpr float kCloseDelay = 0.75f;       // after the last arrival
    static constexpr float kCloseSeconds = 0.1f;

    GameObjectPoolElement* gameObjectPoolElement = nullptr;
    engine::SpriteRenderer* currencySprite = nullptr;  // also where the drops fly to
    engine::Text* currencyText = nullptr;
    PunchAnim* punchAnim = nullptr;  // optional
    std::vector<engine::Ref<CurrencyDropObject>> targetDropObjects;
    int counter = 0;   // drops arrived
    int sumValue = 0;  // value credited so far
    bool initialized = false;
    engine::Tween closeTween;

    void CurrencyMagnetStart(int currencyID, const std::vector<engine::Ref<CurrencyDropObject>>& currencyDropObjects);
    // One drop has arrived: credits it.
    void CompletedAction();

private:
    struct Credit {
        int currency;
        int value;
    };
    // What each drop is worth, taken when the pull starts.
    std::vector<Credit> _credits;
};

}  // namespace Game::Scripts::QuarryRaiders::CurrencyDrop
