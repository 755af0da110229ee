#pragma once
// Audio, headless: clips are names with a length, sources record what they
// are asked to play, and a mixer keeps (and records) its exposed parameters.
// Nothing is heard. Audio runs on unscaled time, like a device's sound.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds

    AudioClip() = default;
    explicit AudioClip(std::string clipName, float seconds = 1.0f) : name(std::move(clipName)), length(seconds) {}
};

class AudioMixer;

struct AudioMixerGroup {
    std::string name;
    AudioMixer* audioMixer = nullptr;
};

// An audio mixer with exposed parameters. Setting a parameter that was never
// exposed fails (returns false, nothing stored), as on the device.
class AudioMixer {
public:
    explicit AudioMixer(std::string mixerName = "Mixer") : name(std::move(mixerName)) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::string name;

    void ExposeParameter(const std::string& parameter, float initialValue);
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // The value, or nothing when the parameter is not exposed.
    std::optional<float> Value(const std::string& parameter) const;
    bool ClearFloat(const std::string& parameter);

    AudioMixerGroup* AddGroup(const std::string& groupName);
    // Groups whose name contains `subPath` ("" gives all), in creation order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath);

    struct SetRecord {
        std::string parameter;
        float value;
    };
    std::vector<SetRecord> history;  // accepted SetFloat calls, in order (the recent ones: base/History.h)

private:
    std::map<std::string, float> _initial;
    std::map<std::string, float> _values;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` over whatever plays, at volume x volumeScale; does not change `clip`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // The main clip is playing: started, not stopped or paused, and (unless looping) not past its length.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause };
    struct Record {
        Kind kind;
        std::string clip;
        float volume;  // the source volume, times the scale for one-shots
        float pitch;
        float at;      // unscaled time
    };
    std::vector<Record> records;  // in order; the recent ones are kept (base/History.h)
    int PlayCount(const std::string& clipName) const;  // Play and PlayOneShot of that clip among the kept records

    void OnEnable() override;
    void OnDisable() override;

private:
    void Add(Kind kind, const std::shared_ptr<const AudioClip>& c, float vol);
    bool _playing = false;
    bool _paused = false;
    std::int64_t _startedAt = 0;
    std::int64_t _pausedAt = 0;
};

}  // namespace engine
