/*
 * Tests the settings switches and the time-scale eases against an engine world that is stepped by
 * hand. The fixture puts an audio manager with a real mixer into a registry, so a test can flip a
 * switch, advance time and read the resulting volume.
 */
#include "game/framework/SettingsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/framework/AudioManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/TimeManager.h"

namespace {

// A registry that never starts up (its object stays inactive) holding only the
// audio manager, whose mixer the settings fade.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* holder = engine::GameObject::Create("Main");
        // Must come before MainManager is added, otherwise the registry would start up without its
        // other managers.
        holder->SetActive(false);
        auto* main = holder->AddComponent<MainManager>();
        audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        audio->mixer = std::make_shared<engine::AudioMixer>();
        audio->mixer->ExposeParameter(AudioManager::kSoundVolume, 0.0f);
        audio->mixer->ExposeParameter(AudioManager::kMusicVolume, 0.0f);
        main->audioManager = audio;
        MainManager::Instance = main;
    }
    // The instance pointer is static and would otherwise outlive the world its registry belongs
    // to.
    void TearDown() override { MainManager::Instance = nullptr; }

    // 999 lies far outside the volumes used here, so a parameter the mixer does not know fails the
    // comparisons with 0 and -80.
    float Mixer(const char* parameter) const { return audio->mixer->Value(parameter).value_or(999.0f); }

    engine::Engine world;
    AudioManager* audio = nullptr;
};

TEST_F(SettingsTest, AFreshInstallHasEverySwitchOn) {
    SettingsManager settings;
    // The fields default to true, so without this line the test would pass even if Initialize did
    // nothing.
    settings.music = settings.soundFx = settings.vibOn = false;
    settings.Initialize();
    EXPECT_TRUE(settings.Music());
    EXPECT_TRUE(settings.SoundFx());
    EXPECT_TRUE(settings.VibOn());
}

TEST_F(SettingsTest, SwitchingOffStoresItFadesOutAndTheNextStartReadsIt) {
    struct Case {
        // The setter and the getter share one name; the member pointer types select the right
        // overload.
        void (SettingsManager::*set)(bool);
        bool (SettingsManager::*get)() const;
        const char* key;
        const char* parameter;
    };
    const Case cases[] = {
        {&SettingsManager::Music, &SettingsManager::Music, "MusicState", AudioManager::kMusicVolume},
        {&SettingsManager::SoundFx, &SettingsManager::SoundFx, "SoundFxState", AudioManager::kSoundVolume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SettingsManager settings;
        settings.Initialize();
        (settings.*c.set)(false);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(world.Prefs().GetInt(c.key, -1), 0);
        EXPECT_FALSE((settings.*c.get)());

        // The fade lasts 0.5 s: at 0.25 s it is under way, and the further 0.3 s bring the total
        // to 0.55 s, past its end.
        world.StepSeconds(0.25);
        EXPECT_LT(Mixer(c.parameter), 0.0f);  // a fade, not a jump
        EXPECT_GT(Mixer(c.parameter), -80.0f);
        world.StepSeconds(0.3);
        EXPECT_FLOAT_EQ(Mixer(c.parameter), -80.0f);

        SettingsManager nextStart;
        nextStart.Initialize();
        EXPECT_FALSE((nextStart.*c.get)());

        (settings.*c.set)(true);
        EXPECT_EQ(world.Prefs().GetInt(c.key, -1), 1);
        world.StepSeconds(0.6);
        EXPECT_FLOAT_EQ(Mixer(c.parameter), 0.0f);
    }
}

TEST_F(SettingsTest, VibrationIsOnlyStored) {
    SettingsManager settings;
    settings.ChangeVib(false);
    EXPECT_FALSE(settings.VibOn());
    EXPECT_EQ(world.Prefs().GetInt("VibrationState", -1), 0);
}

TEST(TimeManager, AnEaseRunsOnUnscaledTimeAndASetStopsIt) {
    engine::Engine world;
    TimeManager::SetTime(0.0f, 1.0f, engine::Ease::Linear);
    // Halfway through a linear ease from 1 to 0 the scale is near 0.5; the wide bounds leave room
    // for frame steps.
    world.StepSeconds(0.5);
    EXPECT_GT(engine::Time::timeScale(), 0.2f);
    EXPECT_LT(engine::Time::timeScale(), 0.8f);

    TimeManager::SetTime(1.0f);
    // Half of the ease was still to run, so a full second shows that the stopped ease no longer
    // writes the scale.
    world.StepSeconds(1.0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Easing down to 0 still finishes: the ease itself is not frozen by it.
    TimeManager::SetTime(0.0f, 0.5f, engine::Ease::Linear);
    world.StepSeconds(1.0);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
