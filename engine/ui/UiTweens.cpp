/*
 * Builds tweens that read and write one widget value through a getter and setter pair. Each
 * function hands its lerp tween to Bind, which ties the tween to the widget it changes.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

template <typename W>
Tween Bind(Tween tween, W& widget) {
    // The setters hold a raw pointer to the widget, so the link is what ends the tween when the
    // widget goes away.
    tween.SetTarget(&widget).SetLink(Ref<W>(&widget));
    return tween;
}

}  // namespace

using tween_detail::MakeLerpTween;

Tween DOFade(CanvasGroup& g, float end, float d) {
    CanvasGroup* p = &g;
    return Bind(MakeLerpTween<float>([p] { return p->alpha(); }, [p](float v) { p->alpha(v); }, end, d), g);
}
Tween DOFade(Image& i, float end, float d) {
    Image* p = &i;
    return Bind(MakeLerpTween<float>([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, end, d), i);
}
Tween DOFade(Text& t, float end, float d) {
    Text* p = &t;
    return Bind(MakeLerpTween<float>([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, end, d), t);
}
Tween DOColor(Image& i, Color end, float d) {
    Image* p = &i;
    return Bind(MakeLerpTween<Color>([p] { return p->color; }, [p](Color v) { p->color = v; }, end, d), i);
}
Tween DOColor(Text& t, Color end, float d) {
    Text* p = &t;
    return Bind(MakeLerpTween<Color>([p] { return p->color; }, [p](Color v) { p->color = v; }, end, d), t);
}
Tween DOFillAmount(Image& i, float end, float d) {
    Image* p = &i;
    return Bind(MakeLerpTween<float>([p] { return p->fillAmount(); }, [p](float v) { p->fillAmount(v); }, end, d), i);
}
Tween DOValue(Slider& s, float end, float d) {
    Slider* p = &s;
    // Writing through Slider::value means each step is clamped, rounded with wholeNumbers, and
    // raises onValueChanged whenever the stored value differs.
    return Bind(MakeLerpTween<float>([p] { return p->value(); }, [p](float v) { p->value(v); }, end, d), s);
}

}  // namespace engine
