/*
 * Checks playback and mixer behaviour by stepping an engine by hand with the time scale at zero,
 * so whatever still moves must run on the unscaled clock. One test follows a source through a
 * clip's end, looping and a missing clip; the other follows a parameter from the refusal of an
 * unknown name through a tween to its end value.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioTweens.h"

namespace engine {
namespace {

TEST(AudioTest, SourceRecordsPlaysAndKnowsWhenAClipHasEnded) {
    Engine engine;
    auto* source = GameObject::Create("Audio")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("LevelWin", 1.0f);
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(std::make_shared<AudioClip>("Buy"), 0.8f);
    EXPECT_TRUE(source->isPlaying());
    Time::timeScale(0.0f);  // sound goes on while the game is paused
    // The step equals the clip's length, and isPlaying() needs elapsed time strictly below it, so
    // the clip counts as ended.
    engine.StepSeconds(1.0);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    engine.StepSeconds(3.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Play, PlayOneShot, Play and Stop; running past the clip's end adds no record.
    ASSERT_EQ(source->records.size(), 4u);
    EXPECT_EQ(source->records[1].kind, AudioSource::Kind::PlayOneShot);
    EXPECT_EQ(source->records[1].clip, "Buy");
    // Source volume 0.5 times scale 0.8.
    EXPECT_FLOAT_EQ(source->records[1].volume, 0.4f);
    EXPECT_EQ(source->PlayCount("LevelWin"), 2);
    EXPECT_EQ(source->clip->name, "LevelWin");  // a one-shot never replaces the clip

    source->clip = nullptr;
    source->Play();  // recorded, but there is nothing to play
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioTest, MixerAcceptsOnlyExposedParametersAndTweensThemUnscaled) {
    Engine engine;
    AudioMixer mixer;
    mixer.ExposeParameter("MusicLowpass", 100.0f);
    EXPECT_FALSE(mixer.SetFloat("Reverb", 1.0f));
    float value = 0.0f;
    EXPECT_FALSE(mixer.GetFloat("Reverb", value));
    EXPECT_TRUE(mixer.history.empty());

    auto* sound = mixer.AddGroup("Sound");
    mixer.AddGroup("Music");
    EXPECT_EQ(mixer.FindMatchingGroups("Sound"), std::vector<AudioMixerGroup*>{sound});
    EXPECT_EQ(sound->audioMixer, &mixer);

    Time::timeScale(0.0f);
    DOSetFloat(mixer, "MusicLowpass", 5000.0f, 1.0f).SetUpdate(Clock::Unscaled).SetEase(Ease::Linear);
    engine.Step(0.5);
    ASSERT_TRUE(mixer.GetFloat("MusicLowpass", value));
    // Halfway through a linear tween: 100 + 0.5 x (5000 - 100) = 2550.
    EXPECT_NEAR(value, 2550.0f, 0.5f);
    engine.Step(0.5);
    EXPECT_EQ(mixer.Value("MusicLowpass"), 5000.0f);
    EXPECT_FALSE(mixer.history.empty());
    EXPECT_FLOAT_EQ(mixer.history.back().value, 5000.0f);
}

}  // namespace
}  // namespace engine
