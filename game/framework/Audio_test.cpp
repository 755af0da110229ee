/*
 * Runs a real AudioManager on the default sound table and checks it from outside, through the
 * sources and the mixer's values. Each test calls Start, except the one that needs a broken table,
 * then drives the component by direct calls or bus events and moves time on with StepSeconds.
 * Preferences that steer start-up must be written before Start, because Initialize acts on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "engine/Preferences.h"
#include "engine/audio/Audio.h"
#include "game/framework/AudioManager.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using Game::Scripts::Framework::fixtures::TestRegistry;

class AudioTest : public ::testing::Test {
protected:
    // Level is stored before Initialize because it picks the opening music: 0 gives the level
    // track, 1 the menu theme.
    AudioManager* Start(int storedLevel = 0) {
        engine::PlayerPrefs::SetInt("Level", storedLevel);
        audio = t.Make<AudioManager>("Audio");
        audio->scriptableAudio = ScriptableAudio::Default();
        auto& hit = audio->scriptableAudio->audioData[static_cast<std::size_t>(AudioID::DefaultHit)];
        hit.picthIncreaseMode = true;
        hit.minPitch = 1.0f;
        // The ceiling of 2.0 stays clear of the three steps tested, which reach 1.75.
        hit.maxPitch = 2.0f;
        hit.pitchIncrementValue = 0.25f;
        audio->mixer = AudioManager::MakeMixer();
        audio->soundMixerGroup = audio->mixer->AddGroup("Sound");
        audio->musicMixerGroup = audio->mixer->AddGroup("Music");
        audio->Initialize();
        t.registry->audioManager = audio;
        return audio;
    }

    engine::AudioSource* Source(AudioID id) { return audio->soundDict.at(id)->source; }
    // Looks at the music ids only, so sound effects never show up. A track left running beside the
    // new one makes the list longer, which is how the tests prove that the old one stopped.
    std::vector<AudioID> Playing() {
        std::vector<AudioID> ids;
        for (AudioID id : {AudioID::MusicInGame, AudioID::MusicMainMenu, AudioID::MusicInGame2, AudioID::MusicInGame3,
                           AudioID::MusicInGameBoss1})
            if (Source(id)->isPlaying()) ids.push_back(id);
        return ids;
    }
    // A missing parameter reads as -1, which is none of the values expected below, so it fails the
    // check instead of passing by chance.
    float Mixer(const char* parameter) { return audio->mixer->Value(parameter).value_or(-1.0f); }

    TestRegistry t;
    AudioManager* audio = nullptr;
};

TEST_F(AudioTest, EveryEntryGetsASourceInItsGroup) {
    Start();
    // Ids run from 0 to 20, hence 21.
    ASSERT_EQ(audio->soundDict.size(), 21u);
    EXPECT_EQ(Source(AudioID::MusicMainMenu)->outputAudioMixerGroup, audio->musicMixerGroup);
    EXPECT_TRUE(Source(AudioID::MusicMainMenu)->loop);
    EXPECT_EQ(Source(AudioID::ButtonClick)->outputAudioMixerGroup, audio->soundMixerGroup);
    EXPECT_FALSE(Source(AudioID::ButtonClick)->loop);
}

TEST_F(AudioTest, AFreshInstallStartsWithLevelMusic) {
    Start(0);
    EXPECT_EQ(Playing(), std::vector<AudioID>{AudioID::MusicInGame});
}

TEST_F(AudioTest, AReturningPlayerHearsTheMenuTheme) {
    Start(1);
    EXPECT_EQ(Playing(), std::vector<AudioID>{AudioID::MusicMainMenu});
}

TEST_F(AudioTest, LevelMusicRotatesAndTheBossThemeReplacesIt) {
    Start(1);
    std::vector<AudioID> order;
    // Four calls for three tracks, so the last one shows the wrap to the first.
    for (int i = 0; i < 4; ++i) {
        audio->InGameMusicPlay();
        ASSERT_EQ(Playing().size(), 1u);
        order.push_back(Playing()[0]);
    }
    EXPECT_EQ(order, (std::vector<AudioID>{AudioID::MusicInGame, AudioID::MusicInGame2, AudioID::MusicInGame3,
                                           AudioID::MusicInGame}));
    audio->BossMusicPlay();
    EXPECT_EQ(Playing(), std::vector<AudioID>{AudioID::MusicInGameBoss1});
    audio->MainMenuMusicPlay();
    EXPECT_EQ(Playing(), std::vector<AudioID>{AudioID::MusicMainMenu});
}

TEST_F(AudioTest, QuickRepeatsRaiseThePitchAndAPauseResetsIt) {
    Start();
    auto* hit = Source(AudioID::DefaultHit);
    std::vector<float> pitches;
    for (int i = 0; i < 3; ++i) {
        audio->PlayAudio(AudioID::DefaultHit);
        pitches.push_back(hit->pitch);
        t.world->StepSeconds(0.2);
    }
    // Together with the last 0.2 seconds of the loop, the gap since the third play is 1.2 seconds.
    t.world->StepSeconds(1.0);
    audio->PlayAudio(AudioID::DefaultHit);
    pitches.push_back(hit->pitch);
    // The first play is already one step above minPitch. Exact comparison works because quarters
    // have exact binary floats.
    EXPECT_EQ(pitches, (std::vector<float>{1.25f, 1.5f, 1.75f, 1.0f}));
    EXPECT_EQ(hit->PlayCount("DefaultHit"), 4);
}

TEST_F(AudioTest, StartUpOpensTheFilterOverASecondEvenWhenPaused) {
    Start();
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicLowpass), 100.0f);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kSoundVolume), 0.0f);
    // With game time stopped the filter must still open, so its fade has to run on unscaled time.
    engine::Time::timeScale(0.0f);
    t.world->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicLowpass), 5000.0f);
}

TEST_F(AudioTest, AdvertisementsSilenceBothAndRestoreTheSettings) {
    engine::PlayerPrefs::SetInt("SoundFxState", 0);
    Start();
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kSoundVolume), -80.0f);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicVolume), 0.0f);
    t.Bus().InvokeEvent(EventTypes::AdsOpen);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicVolume), -80.0f);
    t.Bus().InvokeEvent(EventTypes::AdsClose);
    // Sound stays at -80 because its setting is off: closing the advertisement goes back to the
    // settings, not to full volume.
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kSoundVolume), -80.0f);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicVolume), 0.0f);
}

TEST_F(AudioTest, ResumeOpensTheFilterOnlyDuringALevel) {
    Start();
    // Lets the start-up fade finish first; otherwise it could open the filter and be mistaken for
    // the resume.
    t.world->StepSeconds(1.1);
    audio->SetMusicLowpass(100.0f);
    t.Bus().InvokeEvent(EventTypes::OnResume);
    t.world->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicLowpass), 100.0f);

    t.Bus().InvokeEvent(EventTypes::LevelStart);
    EXPECT_TRUE(audio->isStarted);
    t.world->StepSeconds(1.1);
    audio->SetMusicLowpass(100.0f);
    t.Bus().InvokeEvent(EventTypes::OnResume);
    t.world->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kMusicLowpass), 5000.0f);

    t.Bus().InvokeEvent(EventTypes::LevelLoaded);
    EXPECT_FALSE(audio->isStarted);
}

TEST_F(AudioTest, AnImmediateSetStopsTheRunningFade) {
    Start();
    audio->SetSoundVolume(-80.0f, 1.0f);
    t.world->StepSeconds(0.3);
    audio->SetSoundVolume(0.0f);
    // Now 1.3 seconds after the one-second fade began, so a fade still alive would have reached
    // -80.
    t.world->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Mixer(AudioManager::kSoundVolume), 0.0f);
}

TEST_F(AudioTest, AShortSoundTableFailsAtStartUp) {
    audio = t.Make<AudioManager>("Audio");
    audio->scriptableAudio = std::make_shared<ScriptableAudio>();
    // Twenty entries cover ids 0 to 19 and leave DragonFire, id 20, without one.
    audio->scriptableAudio->audioData.resize(20);
    EXPECT_THROW(audio->Initialize(), base::InvalidOperationException);
}

}  // namespace
