/*
 * Plays a scale punch on the component's own transform, one at a time.
 */
#include "game/framework/PunchAnim.h"

#include "engine/GameObject.h"
#include "engine/tween/TransformTweens.h"

void PunchAnim::PunchActive(float delay) {
    // Finishes a running punch first, so the new one starts from the restored scale.
    TweenKill();
    punchTween = engine::DOPunchScale(transform(), engine::Vector3(punch, punch, punch), duration, vibrato, 1.0f)
                     .SetDelay(delay)
                     .SetUpdate(engine::Clock::Unscaled)
                     .SetLink(engine::Ref<PunchAnim>(this));
}

void PunchAnim::TweenKill() {
    if (punchTween.IsActive()) punchTween.Kill(true);
}
