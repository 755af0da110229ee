#pragma once
// The countdowns of the running field boosters in the head-up display. The
// team booster manager starts one when a booster starts; it runs down only
// while a wave is coming (paused from WaveStoped to the next WaveStarted) and
// hides itself when it ends.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
namespace engine {
class Text;
}

namespace Game::Scripts::QuarryRaiders {

class BoosterTimerObject : public engine::Component, public IInitializable {
public:
    FightSystem::BoosterType boosterType = FightSystem::BoosterType::TurretBooster;
    engine::Text* timerText = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::Tween timerTween;
    bool active = false;

    void Initialize() override;
    // Shows the countdown from `time` seconds; at its end `completeAction` runs
    // (when given) and the countdown hides. A running countdown is replaced.
    void BoosterTimerStart(float time, std::function<void()> completeAction);
    void WaveStoped(const EventArgsPtr& args);
    void WaveStarted(const EventArgsPtr& args);

    // "0:" and the whole seconds left, rounded up; one digit gets a leading 0.
    static std::string TimerText(float remaining);
};

class BoosterTimerArea : public engine::Component {
public:
    std::vector<BoosterTimerObject*> boosterTimerObjects;

    // The first countdown of that type, or null.
    BoosterTimerObject* GetBoosterTimerObject(FightSystem::BoosterType boosterType) const;
};

}  // namespace Game::Scripts::QuarryRaiders
