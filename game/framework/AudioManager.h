/*
 * Declares the sound table and the component that plays it. A ScriptableAudio is a list of
 * AudioData, each joining the authored settings of one sound to the source it plays through, and
 * AudioManager reaches them by id through soundDict. The table, the mixer and its two groups are
 * set before Initialize, which starts the first music; bus handlers then change volumes and
 * filter. Each mixer parameter has its own tween, so a change to one can leave the fades of the
 * others running.
 */
#pragma once
// Every sound of the game: one audio source per AudioID entry, routed to the
// sound or music group of the mixer; sound effects by id, the music rotation,
// and the mixer's sound volume, music volume and music low-pass.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"

namespace engine {
class AudioSource;
class AudioMixer;
struct AudioMixerGroup;
struct AudioClip;
}  // namespace engine

// The value is also the index into ScriptableAudio::audioData, so reordering ids pairs them with
// the wrong entries. Music ids are not one range (0, 1 and 12 to 14).
enum class AudioID : std::int32_t {
    MusicInGame = 0,
    MusicMainMenu = 1,
    ButtonClick = 2,
    LevelWin = 3,
    LevelLose = 4,
    UnlockCharacter = 5,
    Buy = 6,
    DefaultHit = 7,
    MagicHit = 8,
    TurretHit = 9,
    ArrowHit = 10,
    ExplosionTest = 11,
    MusicInGame2 = 12,
    MusicInGame3 = 13,
    MusicInGameBoss1 = 14,
    BossAlert = 15,
    LevelStart = 16,
    WaveClear = 17,
    CollectGem = 18,
    EggCrackSound = 19,
    DragonFire = 20,
};

// Names pair with values by position: the thirteenth string, "MusicInGame2", belongs to value 12.
// A new id needs its name at the same place.
constexpr auto EnumNames(AudioID) {
    return base::SequentialNames<AudioID>("MusicInGame", "MusicMainMenu", "ButtonClick", "LevelWin", "LevelLose",
        "UnlockCharacter", "Buy", "DefaultHit", "MagicHit", "TurretHit", "ArrowHit", "ExplosionTest", "MusicInGame2",
        "MusicInGame3", "MusicInGameBoss1", "BossAlert", "LevelStart", "WaveClear", "CollectGem", "EggCrackSound",
        "DragonFire");
}

class AudioData {
public:
    static constexpr float MIN_TIME = 0.5f;

    engine::AudioSource* source = nullptr;
    std::string audioName;
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    // When on, quick repeats climb by pitchIncrementValue. With minPitch 1.0 and a step of 0.25,
    // plays 0.2 seconds apart sound at 1.25, 1.5 and 1.75, and one after a 1.2 second gap drops
    // back to 1.0.
    bool picthIncreaseMode = false;
    float pitchIncrementValue = 0.1f;
    bool isMusic = false;
    float currentPitch = 0.0f;
    float lastTime = 0.0f;

    void Initialize(engine::AudioSource* audioSource);
    void PlaySound();
    void Reset();

    const std::string& AudioName() const { return audioName; }
    bool IsMusic() const { return isMusic; }
    const std::shared_ptr<const engine::AudioClip>& Clip() const { return clip; }
};

// The authored sound table: entry i describes AudioID i.
class ScriptableAudio {
public:
    std::vector<AudioData> audioData;

    static std::shared_ptr<ScriptableAudio> FromJson(const nlohmann::ordered_json& j);
    // One plain entry per AudioID, the music ones looping: enough to run without content.
    static std::shared_ptr<ScriptableAudio> Default();
};

class AudioManager : public engine::Component {
public:
    static constexpr char kSoundVolume[] = "SoundVolume";
    static constexpr char kMusicVolume[] = "MusicVolume";
    static constexpr char kMusicLowpass[] = "MusicLowpass";
    // Decibels: 0 leaves the level unchanged, while -80 scales the amplitude by 10^(-80/20) =
    // 0.0001, which is as good as silent.
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -80.0f;
    static constexpr float kLowpassMuffled = 100.0f;
    static constexpr float kLowpassOpen = 5000.0f;

    std::shared_ptr<ScriptableAudio> scriptableAudio;
    AudioID testAudioID = AudioID::ButtonClick;
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::AudioMixerGroup* soundMixerGroup = nullptr;
    engine::AudioMixerGroup* musicMixerGroup = nullptr;
    // Holds plain pointers, so the entries they point to must neither move nor be freed while the
    // map is in use.
    std::map<AudioID, AudioData*> soundDict;
    bool isInitlialize = false;
    engine::Tween soundTween;
    engine::Tween musicTween;
    engine::Tween musicLowpassTween;
    // True from LevelStart until LevelLoaded; a resume opens the low-pass only while it is set.
    bool isStarted = false;
    // Place in the rotation of the three level tracks; the fourth InGameMusicPlay is back at
    // MusicInGame.
    std::int32_t _activeMusicIndex = 0;

    void Initialize();
    void OnDestroy() override;

    void PlayAudio(AudioID id);
    void InGameMusicPlay();
    void MainMenuMusicPlay();
    void BossMusicPlay();
    void AllInGameMusicStop();

    // The forms without a duration take effect at once and end a running fade, which would
    // otherwise overwrite the new value on its next step.
    void SetSoundVolume(float db);
    void SetMusicVolume(float db);
    void SetMusicLowpass(float hz);
    void SetSoundVolume(float db, float duration);
    void SetMusicVolume(float db, float duration);
    void SetMusicLowpass(float hz, float duration);

    void MusicFreqHigh(const EventArgsPtr& args);
    void MusicFreqLow(const EventArgsPtr& args);
    // A developer hook; the game itself never calls it.
    void PlayTestAudio() { PlayAudio(testAudioID); }

    // Bus handlers.
    void OnLevelStart(const EventArgsPtr& args);
    void OnLevelLoaded(const EventArgsPtr& args);
    void OnPause(const EventArgsPtr& args);
    void OnResume(const EventArgsPtr& args);
    void OnAdsOpen(const EventArgsPtr& args);
    void OnAdsClose(const EventArgsPtr& args);

private:
    AudioData& Entry(AudioID id);
    void Stop(AudioID id);
    void Play(AudioID id);
    void ApplySettingsVolumes();
    void SetParameter(const char* name, float value, engine::Tween& tween);
    // The mixer's exposed parameters, set to their start-up values.
public:
    static std::shared_ptr<engine::AudioMixer> MakeMixer();
private:
    void TweenParameter(const char* name, float value, float duration, engine::Tween& tween);
};
