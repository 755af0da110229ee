/*
 * Keeps the state of silent playback: a mixer as maps of named values, a source as two flags and
 * two clock stamps. Nothing advances a source from frame to frame; time() and isPlaying() work out
 * the position from the unscaled clock when asked. Each play, pause, resume or stop request first
 * appends a record, even when it then changes nothing.
 */
#include "engine/audio/Audio.h"

#include "base/History.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {

void AudioMixer::ExposeParameter(const std::string& parameter, float initialValue) {
    // Both maps get the value, so exposing a parameter again also resets its current value and
    // what ClearFloat goes back to.
    _initial[parameter] = initialValue;
    _values[parameter] = initialValue;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = _values.find(parameter);
    // NaN and infinity are refused like an unknown name: the old value stays and no record is
    // added.
    if (it == _values.end() || !std::isfinite(value)) return false;
    it->second = value;
    base::AppendBounded(history, SetRecord{parameter, value});
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = _values.find(parameter);
    if (it == _values.end()) return false;
    value = it->second;
    return true;
}

std::optional<float> AudioMixer::Value(const std::string& parameter) const {
    auto it = _values.find(parameter);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = _initial.find(parameter);
    if (it == _initial.end()) return false;
    // Written directly rather than through SetFloat, so a reset leaves no entry in the history.
    _values[parameter] = it->second;
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& groupName) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->name = groupName;
    group->audioMixer = this;
    _groups.push_back(std::move(group));
    // The group is held by pointer, so the returned address stays valid as the vector grows.
    return _groups.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) {
    std::vector<AudioMixerGroup*> found;
    for (auto& g : _groups)
        if (g->name.find(subPath) != std::string::npos) found.push_back(g.get());
    return found;
}

void AudioSource::Add(Kind kind, const std::shared_ptr<const AudioClip>& c, float vol) {
    base::AppendBounded(records, Record{kind, c ? c->name : std::string(), vol, pitch, Time::unscaledTime()});
}

void AudioSource::Play() {
    Add(Kind::Play, clip, volume);
    if (!clip) return;  // nothing to play, as on the device
    _playing = true;
    _paused = false;
    _startedAt = Time::unscaledTimeMicros();
}

void AudioSource::Stop() {
    Add(Kind::Stop, clip, volume);
    _playing = false;
    _paused = false;
}

void AudioSource::Pause() {
    Add(Kind::Pause, clip, volume);
    if (_playing && !_paused) {
        _paused = true;
        _pausedAt = Time::unscaledTimeMicros();
    }
}

void AudioSource::UnPause() {
    Add(Kind::UnPause, clip, volume);
    if (_playing && _paused) {
        _paused = false;
        // Shifts the start by the length of the pause: started at 10 s, paused at 12 s and resumed
        // at 15 s, the start becomes 13 s and time() goes on from 2 s.
        _startedAt += Time::unscaledTimeMicros() - _pausedAt;
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    Add(Kind::PlayOneShot, oneShot, volume * volumeScale);
}

float AudioSource::time() const {
    if (!_playing || !clip) return 0.0f;
    const auto now = _paused ? _pausedAt : Time::unscaledTimeMicros();
    // A pitch of zero or below counts as 1. At pitch 2, 3 seconds after the start give 6; a
    // 4-second clip then reads 2 when looping and 4 when not.
    const double elapsed = static_cast<double>(now - _startedAt) / 1e6 * (pitch > 0.0f ? pitch : 1.0f);
    if (clip->length <= 0.0f) return 0.0f;
    if (loop) return static_cast<float>(std::fmod(elapsed, static_cast<double>(clip->length)));
    return static_cast<float>(elapsed < clip->length ? elapsed : clip->length);
}

// _playing stays true after a clip runs out, so the end is found by comparing elapsed time with
// the length.
bool AudioSource::isPlaying() const {
    if (!_playing || _paused || !clip) return false;
    if (loop) return true;
    const double elapsed = static_cast<double>(Time::unscaledTimeMicros() - _startedAt) / 1e6 *
                           (pitch > 0.0f ? pitch : 1.0f);
    return elapsed < clip->length;
}

int AudioSource::PlayCount(const std::string& clipName) const {
    int n = 0;
    for (auto& r : records)
        if ((r.kind == Kind::Play || r.kind == Kind::PlayOneShot) && r.clip == clipName) ++n;
    return n;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent; its records stay.
    _playing = false;
    _paused = false;
}

}  // namespace engine
