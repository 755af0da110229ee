#pragma once
// A tween of an exposed mixer parameter (volume fades, filter sweeps). The
// mixer is its target (`Tweens::Kill(&mixer)`); the mixer must outlive it or
// the tween be killed first, since mixers are not scene objects.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"

namespace engine {

// Reads the current value when the delay ends; a parameter that is not exposed tweens from 0
// and every write is refused by the mixer.
Tween DOSetFloat(AudioMixer& mixer, const std::string& parameter, float endValue, float duration);
Tween DOFade(AudioSource& source, float endVolume, float duration);

}  // namespace engine
