#pragma once
// Tweens of widget values. Each has the widget as its target
// (`Tweens::Kill(&widget)`) and dies quietly with it.
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

namespace engine {

Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOFade(Image& image, float endAlpha, float duration);
Tween DOFade(Text& text, float endAlpha, float duration);
Tween DOColor(Image& image, Color endValue, float duration);
Tween DOColor(Text& text, Color endValue, float duration);
Tween DOFillAmount(Image& image, float endValue, float duration);
Tween DOValue(Slider& slider, float endValue, float duration);

}  // namespace engine
