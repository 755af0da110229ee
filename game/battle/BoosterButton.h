#pragma once
// A field booster's button in the head-up display: shows the stock ("x2"), a
// plus mark when none is left, and a lock with the unlock level until the
// player has reached it. A press during a wave (or before the first one) asks
// the team booster manager for the booster; presses between waves are ignored.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {

class BoosterButton : public engine::Component, public IInitializable {
public:
    FightSystem::BoosterType boosterType = FightSystem::BoosterType::TurretBooster;
    engine::Text* valueText = nullptr;
    engine::Text* unlockLevelText = nullptr;
    engine::GameObject* plusObject = nullptr;
    engine::Button* boosterButton = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::GameObject* lockObject = nullptr;
    bool _blocked = false;

    void Initialize() override;
    void UpdateButton();
    void BoosterButtonClick();
    // The localized "Level", a blank and the unlock level as the player counts it.
    void UpdateText(int level);
    void BoosterValueUpdate(const EventArgsPtr& args);
    void WaveStarted(const EventArgsPtr&) { _blocked = false; }
    void WaveStoped(const EventArgsPtr&) { _blocked = true; }

private:
    // The stored level that unlocks the booster; 0 (always open) without a row.
    int UnlockLevel() const;
};

}  // namespace Game::Scripts::QuarryRaiders
