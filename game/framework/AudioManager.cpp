/*
 * Plays the game's sounds and music through one audio source per AudioID and controls the mixer's
 * volumes and music low-pass filter, at once or by tween. Initialize creates the sources and fills
 * soundDict with pointers into the sound table; the play and stop calls look their row up there
 * and throw if it is missing. Each mixer parameter has its own tween, which is killed before a new
 * value is applied. After that, events drive the mixer: level start and resume open the filter,
 * and advertisements mute both groups until they close.
 */
#include "game/framework/AudioManager.h"

#include <algorithm>

#include "base/Errors.h"
#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTweens.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/SettingsManager.h"
#include "game/framework/data/JsonRead.h"

void AudioData::Initialize(engine::AudioSource* audioSource) {
    source = audioSource;
    // Counts as a play for the pitch series: a first PlaySound within MIN_TIME of this moment
    // already gets a raised pitch.
    lastTime = engine::Time::time();
    source->pitch = minPitch;
    currentPitch = 0.0f;
    source->volume = volume;
}

void AudioData::PlaySound() {
    if (picthIncreaseMode) {
        const float now = engine::Time::time();
        // Quick repeats climb in pitch, and a pause of MIN_TIME or more starts again at minPitch.
        // With minPitch 1, maxPitch 2 and an increment of 0.25, a series after a pause plays at 1,
        // 1.25, 1.5 and so on. The clamp holds it at 2, though currentPitch itself keeps growing.
        if (now - lastTime < MIN_TIME) {
            currentPitch += pitchIncrementValue;
            source->pitch = minPitch + std::clamp(currentPitch, 0.0f, 1.0f) * (maxPitch - minPitch);
        } else {
            Reset();
        }
        // Updated on every play, so the gap is measured from the previous play and not from the
        // start of the series.
        lastTime = now;
    }
    source->PlayOneShot(clip, volume);
}

void AudioData::Reset() {
    currentPitch = 0.0f;
    source->pitch = minPitch;
}

std::shared_ptr<ScriptableAudio> ScriptableAudio::FromJson(const nlohmann::ordered_json& j) {
    auto a = std::make_shared<ScriptableAudio>();
    // The order of the rows matters: AudioManager::Initialize finds a row by its position, using
    // the AudioID's number, and does not look at audioName.
    detail::ReadRows(j, "audioData", a->audioData, [](const nlohmann::ordered_json& r) {
        AudioData row;
        detail::Read(r, "audioName", row.audioName);
        // Defaults for rows that leave these out: the clip is named after the row, so audioName
        // has to be read before this line.
        std::string clip = row.audioName;
        float length = 1.0f;
        detail::Read(r, "clip", clip);
        detail::Read(r, "length", length);
        row.clip = std::make_shared<engine::AudioClip>(clip, length);
        detail::Read(r, "volume", row.volume);
        detail::Read(r, "minPitch", row.minPitch);
        detail::Read(r, "maxPitch", row.maxPitch);
        detail::Read(r, "picthIncreaseMode", row.picthIncreaseMode);
        detail::Read(r, "pitchIncrementValue", row.pitchIncrementValue);
        detail::Read(r, "isMusic", row.isMusic);
        return row;
    });
    return a;
}

std::shared_ptr<engine::AudioMixer> AudioManager::MakeMixer() {
    auto mixer = std::make_shared<engine::AudioMixer>("GameMixer");
    mixer->ExposeParameter(kSoundVolume, kOnDb);
    mixer->ExposeParameter(kMusicVolume, kOnDb);
    mixer->ExposeParameter(kMusicLowpass, kLowpassOpen);
    return mixer;
}

std::shared_ptr<ScriptableAudio> ScriptableAudio::Default() {
    auto a = std::make_shared<ScriptableAudio>();
    // Adds one row per id in the enumeration's order, which is the order the lookup by position in
    // Initialize relies on.
    for (AudioID id : base::EnumValues<AudioID>()) {
        AudioData row;
        row.audioName = base::EnumName(id);
        row.clip = std::make_shared<engine::AudioClip>(row.audioName);
        // Marks the rows that loop and go to the music group. A new music id has to be added here,
        // and an in-game one also to AllInGameMusicStop, or it would play on under the next track.
        row.isMusic = id == AudioID::MusicInGame || id == AudioID::MusicMainMenu || id == AudioID::MusicInGame2 ||
                      id == AudioID::MusicInGame3 || id == AudioID::MusicInGameBoss1;
        a->audioData.push_back(row);
    }
    return a;
}

namespace {
EventManager& Bus() { return *MainManager::Instance->eventManager; }

// Asks the settings manager if there is one and otherwise reads the stored preference, where 1
// means on, so the volumes can be set without that manager.
bool SoundOn() {
    auto* settings = MainManager::Instance ? MainManager::Instance->SettingsManager() : nullptr;
    return settings ? settings->SoundFx()
                    : engine::PlayerPrefs::GetInt(PrefKeys::kSoundFxState, PrefKeys::kSettingOnDefault) == 1;
}
bool MusicOn() {
    auto* settings = MainManager::Instance ? MainManager::Instance->SettingsManager() : nullptr;
    return settings ? settings->Music()
                    : engine::PlayerPrefs::GetInt(PrefKeys::kMusicState, PrefKeys::kSettingOnDefault) == 1;
}
}  // namespace

// The map is empty until Initialize has run, so before that any id throws here.
AudioData& AudioManager::Entry(AudioID id) {
    auto it = soundDict.find(id);
    if (it == soundDict.end())
        throw base::KeyNotFoundException("[AudioManager] No sound entry for " + base::EnumName(id));
    return *it->second;
}

void AudioManager::Initialize() {
    if (!isInitlialize) {
        isInitlialize = true;
        // Protects the indexing below: a table that is too short fails here with a clear message.
        // Extra rows are allowed and get no source.
        if (!scriptableAudio || scriptableAudio->audioData.size() < base::EnumCount<AudioID>())
            throw base::InvalidOperationException("[AudioManager] The sound table has fewer entries than AudioID.");
        for (AudioID id : base::EnumValues<AudioID>()) {
            AudioData& data = scriptableAudio->audioData[static_cast<std::size_t>(id)];
            // Points into the table's vector, so rows must not be added or removed once this has
            // run, or the pointers would dangle.
            soundDict[id] = &data;
            auto* source = gameObject()->AddComponent<engine::AudioSource>();
            data.Initialize(source);
            // Music is started with Play, which uses the source's own clip and loop flag, so both
            // are set here. Other sounds go through PlayOneShot, which is given the clip on each
            // call.
            if (data.isMusic) {
                source->outputAudioMixerGroup = musicMixerGroup;
                source->loop = true;
                source->clip = data.clip;
            } else {
                source->outputAudioMixerGroup = soundMixerGroup;
            }
        }
        // A fresh install goes straight into a level.
        if (engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) != 0)
            MainMenuMusicPlay();
        else
            InGameMusicPlay();
    }

    ApplySettingsVolumes();
    // Muffled at once, then opened over one second by the last line of this method, so the first
    // track fades in from dull to clear.
    SetMusicLowpass(kLowpassMuffled);

    Bus().Register(EventTypes::LevelStart, EventHandler::Of<&AudioManager::OnLevelStart>(this), false);
    Bus().Register(EventTypes::LevelLoaded, EventHandler::Of<&AudioManager::OnLevelLoaded>(this), false);
    Bus().Register(EventTypes::OnPause, EventHandler::Of<&AudioManager::OnPause>(this), false);
    Bus().Register(EventTypes::OnResume, EventHandler::Of<&AudioManager::OnResume>(this), false);
    Bus().Register(EventTypes::AdsOpen, EventHandler::Of<&AudioManager::OnAdsOpen>(this), false);
    Bus().Register(EventTypes::AdsClose, EventHandler::Of<&AudioManager::OnAdsClose>(this), false);

    SetMusicLowpass(kLowpassOpen, 1.0f);
}

void AudioManager::OnDestroy() {
    // The mixer goes with this component; its tweens must not outlive it.
    soundTween.Kill(false);
    musicTween.Kill(false);
    musicLowpassTween.Kill(false);
}

void AudioManager::ApplySettingsVolumes() {
    // Off is a mixer level and not a stop: the sources keep running, so music switched on again is
    // heard from where it has got to.
    SetSoundVolume(SoundOn() ? kOnDb : kOffDb);
    SetMusicVolume(MusicOn() ? kOnDb : kOffDb);
}

void AudioManager::PlayAudio(AudioID id) { Entry(id).PlaySound(); }

// Starts the source's own clip, without the pitch series of PlayAudio; it suits the music rows,
// which have that clip set.
void AudioManager::Play(AudioID id) { Entry(id).source->Play(); }
void AudioManager::Stop(AudioID id) { Entry(id).source->Stop(); }

void AudioManager::AllInGameMusicStop() {
    Stop(AudioID::MusicInGame);
    Stop(AudioID::MusicInGame2);
    Stop(AudioID::MusicInGame3);
    Stop(AudioID::MusicInGameBoss1);
}

void AudioManager::MainMenuMusicPlay() {
    Play(AudioID::MusicMainMenu);
    AllInGameMusicStop();
}

void AudioManager::InGameMusicPlay() {
    AllInGameMusicStop();
    Stop(AudioID::MusicMainMenu);
    AudioID pick = AudioID::MusicInGame;
    // Rotates through three tracks, one per call. From index 0 the calls pick MusicInGame,
    // MusicInGame2 and MusicInGame3, leaving the index at 3. The next call takes the default
    // branch, which sets the index to 0 and keeps the initial pick, so it plays MusicInGame and
    // leaves 1.
    switch (_activeMusicIndex) {
        case 0: pick = AudioID::MusicInGame; break;
        case 1: pick = AudioID::MusicInGame2; break;
        case 2: pick = AudioID::MusicInGame3; break;
        default: _activeMusicIndex = 0; break;
    }
    Play(pick);
    ++_activeMusicIndex;
}

// Does not touch the rotation index, so the next normal level continues with the track that was
// due.
void AudioManager::BossMusicPlay() {
    AllInGameMusicStop();
    Stop(AudioID::MusicMainMenu);
    Play(AudioID::MusicInGameBoss1);
}

void AudioManager::SetParameter(const char* name, float value, engine::Tween& tween) {
    // A tween still running would overwrite the new value on its next update, so it is ended
    // first.
    tween.Kill(false);
    if (mixer) mixer->SetFloat(name, value);
}

void AudioManager::TweenParameter(const char* name, float value, float duration, engine::Tween& tween) {
    tween.Kill(false);
    if (!mixer) return;
    // Runs on unscaled time, so a fade goes on while the game is paused by its time scale. The
    // handle is kept in the parameter's own tween so that the next change can stop it.
    tween = engine::DOSetFloat(*mixer, name, value, duration)
                .SetUpdate(engine::Clock::Unscaled)
                .SetLink(engine::Ref<AudioManager>(this));
}

void AudioManager::SetSoundVolume(float db) { SetParameter(kSoundVolume, db, soundTween); }
void AudioManager::SetMusicVolume(float db) { SetParameter(kMusicVolume, db, musicTween); }
void AudioManager::SetMusicLowpass(float hz) { SetParameter(kMusicLowpass, hz, musicLowpassTween); }
void AudioManager::SetSoundVolume(float db, float duration) { TweenParameter(kSoundVolume, db, duration, soundTween); }
void AudioManager::SetMusicVolume(float db, float duration) { TweenParameter(kMusicVolume, db, duration, musicTween); }
void AudioManager::SetMusicLowpass(float hz, float duration) {
    TweenParameter(kMusicLowpass, hz, duration, musicLowpassTween);
}

void AudioManager::MusicFreqHigh(const EventArgsPtr&) { SetMusicLowpass(kLowpassOpen, 1.0f); }
void AudioManager::MusicFreqLow(const EventArgsPtr&) { SetMusicLowpass(kLowpassMuffled, 1.0f); }

void AudioManager::OnLevelStart(const EventArgsPtr&) {
    SetMusicLowpass(kLowpassOpen, 1.0f);
    // Lets OnResume open the filter. Loading a level clears the flag, so a resume before the level
    // starts leaves the filter as it is.
    isStarted = true;
}
void AudioManager::OnLevelLoaded(const EventArgsPtr&) { isStarted = false; }
void AudioManager::OnPause(const EventArgsPtr&) {}
void AudioManager::OnResume(const EventArgsPtr&) {
    if (isStarted) SetMusicLowpass(kLowpassOpen, 1.0f);
}
void AudioManager::OnAdsOpen(const EventArgsPtr&) {
    SetSoundVolume(kOffDb);
    SetMusicVolume(kOffDb);
}
// Goes back to the player's settings and not simply to full volume, so music that was switched off
// stays off after the advertisement.
void AudioManager::OnAdsClose(const EventArgsPtr&) { ApplySettingsVolumes(); }
