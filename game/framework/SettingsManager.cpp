/*
 * Keeps the player's switches in step between memory, preferences and the mixer. Initialize only
 * loads the stored values and starts no fade, while each setter writes both the preference and the
 * field. The two audio setters then fade their volume through the audio manager found in the
 * registry.
 */
#include "game/framework/SettingsManager.h"

#include "engine/Preferences.h"
#include "game/framework/AudioManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

namespace {

// Only a stored 1 counts as on; another number reads as off.
bool ReadSwitch(const char* key) {
    return engine::PlayerPrefs::GetInt(key, PrefKeys::kSettingOnDefault) == 1;
}

float VolumeDb(bool on) { return on ? AudioManager::kOnDb : AudioManager::kOffDb; }

// The mixer belongs to the manager scene; without one there is nothing to fade.
AudioManager* Audio() { return MainManager::Instance ? MainManager::Instance->AudioManager() : nullptr; }

}  // namespace

void SettingsManager::Initialize() {
    vibOn = ReadSwitch(PrefKeys::kVibrationState);
    soundFx = ReadSwitch(PrefKeys::kSoundFxState);
    music = ReadSwitch(PrefKeys::kMusicState);
}

void SettingsManager::SoundFx(bool value) {
    engine::PlayerPrefs::SetInt(PrefKeys::kSoundFxState, value ? 1 : 0);
    soundFx = value;
    // The choice is stored before this point, so it is kept even when there is no audio manager to
    // fade.
    if (auto* audio = Audio()) audio->SetSoundVolume(VolumeDb(value), kFadeSeconds);
}

void SettingsManager::Music(bool value) {
    engine::PlayerPrefs::SetInt(PrefKeys::kMusicState, value ? 1 : 0);
    music = value;
    if (auto* audio = Audio()) audio->SetMusicVolume(VolumeDb(value), kFadeSeconds);
}

void SettingsManager::ChangeVib(bool newVib) {
    vibOn = newVib;
    engine::PlayerPrefs::SetInt(PrefKeys::kVibrationState, newVib ? 1 : 0);
}
