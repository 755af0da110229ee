#pragma once
// The player's three switches - music, sound effects, vibration - kept in
// memory and in preferences; the audio ones are applied through the audio
// manager's mixer fades.

class SettingsManager {
public:
    bool vibOn = true;
    bool soundFx = true;
    bool music = true;

    static constexpr float kFadeSeconds = 0.5f;

    // Reads the three switches (a switch never written reads as on).
    void Initialize();

    bool VibOn() const { return vibOn; }
    bool SoundFx() const { return soundFx; }
    // Stores the switch and fades the sound group in or out.
    void SoundFx(bool value);
    bool Music() const { return music; }
    void Music(bool value);
    void ChangeVib(bool newVib);
};
