#pragma once
// Easing curves for tweens: map a normalised time in [0, 1] to a progress
// value that starts at 0 and ends at 1 (back and elastic curves overshoot in
// between). Names match the authored texts in content ("OutQuad", "InOutSine").
#include "base/EnumNames.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr auto EnumNames(Ease) {
    return base::SequentialNames<Ease>("Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                                       "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart",
                                       "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc",
                                       "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack", "InElastic",
                                       "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
}

namespace ease_detail {
// The curve of `ease` at 0 < t < 1.
float Curve(Ease ease, float t);
}

// Progress of `ease` at normalised time t (clamped to [0, 1]); exact 0 at 0 and 1 at 1.
// Inline with the default curve and the straight line: every tween step asks.
inline float EaseEvaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also maps NaN to the start
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::OutQuad) return 1.0f - (1.0f - t) * (1.0f - t);
    if (ease == Ease::Linear) return t;
    return ease_detail::Curve(ease, t);
}

}  // namespace engine
