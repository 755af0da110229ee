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

// Progress of `ease` at normalised time t (clamped to [0, 1]); exact 0 at 0 and 1 at 1.
float EaseEvaluate(Ease ease, float t);

}  // namespace engine
