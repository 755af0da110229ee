/*
 * Builds tweens for a mixer parameter and a source's volume from getter and setter lambdas, which
 * reach the object through a captured raw pointer; that pointer is also the tween's target.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/tween/TweenNode.h"

namespace engine {

Tween DOSetFloat(AudioMixer& mixer, const std::string& parameter, float endValue, float duration) {
    AudioMixer* m = &mixer;
    Tween t = tween_detail::MakeLerpTween<float>([m, parameter] { return m->Value(parameter).value_or(0.0f); },
                                                 [m, parameter](float v) { m->SetFloat(parameter, v); }, endValue,
                                                 duration);
    t.SetTarget(m);
    return t;
}

Tween DOFade(AudioSource& source, float endVolume, float duration) {
    AudioSource* s = &source;
    Tween t = tween_detail::MakeLerpTween<float>([s] { return s->volume; }, [s](float v) { s->volume = v; }, endVolume,
                                                 duration);
    // A source is a component that can be destroyed mid-fade, so the tween is also linked to it.
    t.SetTarget(s).SetLink(Ref<AudioSource>(s));
    return t;
}

}  // namespace engine
