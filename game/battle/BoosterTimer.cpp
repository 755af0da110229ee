/*
 * Runs a booster's countdown as a tween whose value is the number of seconds left, and finds the
 * countdown for a given booster type. BoosterTimerStart shows the object and starts the tween, the
 * wave events pause and resume it, and its completion runs the caller's action before hiding the
 * object. The `active` flag keeps the wave handlers away from a countdown that has not started or
 * has finished.
 */
#include "game/battle/BoosterTimer.h"

#include <cmath>

#include "base/Format.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders {

void BoosterTimerObject::Initialize() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::WaveStoped, EventHandler::Of<&BoosterTimerObject::WaveStoped>(this), true);
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&BoosterTimerObject::WaveStarted>(this), true);
    }
}

std::string BoosterTimerObject::TimerText(float remaining) {
    // Rounding up and the test against 9 change at the same point: 9.2 becomes "0:10" and 9.0
    // becomes "0:09".
    const auto seconds = static_cast<long long>(std::ceil(remaining));
    return (remaining <= 9 ? "0:0" : "0:") + std::to_string(seconds);
}

void BoosterTimerObject::BoosterTimerStart(float time, std::function<void()> completeAction) {
    active = true;
    gameObject()->SetActive(true);
    if (punchAnim) punchAnim->Punch();
    // The old tween must go before its handle is overwritten, or two countdowns would write to the
    // same text.
    timerTween.Kill();
    if (timerText) timerText->text = "0:" + base::ToInvariant(time);
    engine::Ref<BoosterTimerObject> self(this);
    // The value runs from `time` to 0 over `time` seconds, so with linear easing it equals the
    // real seconds left; another easing would show wrong times.
    timerTween = engine::Tweens::Virtual(time, 0.0f, time,
                                         [self](float remaining) {
                                             if (self && self->timerText) self->timerText->text = TimerText(remaining);
                                         })
                     .SetEase(engine::Ease::Linear)
                     .SetLink(self)
                     .OnComplete([self, done = std::move(completeAction)] {
                         if (!self) return;
                         // Cleared before the action runs, so code called from it already sees the
                         // countdown as over, although the object is still shown.
                         self->active = false;
                         if (done) done();
                         self->gameObject()->SetActive(false);
                     });
}

void BoosterTimerObject::WaveStoped(const EventArgsPtr&) {
    if (timerTween.IsPlaying() && active) timerTween.Pause();
}

void BoosterTimerObject::WaveStarted(const EventArgsPtr&) {
    // A paused tween is not playing, so this asks IsActive where WaveStoped asks IsPlaying.
    if (timerTween.IsActive() && active) timerTween.Play();
}

BoosterTimerObject* BoosterTimerArea::GetBoosterTimerObject(FightSystem::BoosterType boosterType) const {
    for (auto* timer : boosterTimerObjects)
        if (timer && timer->boosterType == boosterType) return timer;
    return nullptr;
}

}  // namespace Game::Scripts::QuarryRaiders
