/*
 * Drives the developers' timer, frame-rate, sandbox and scene-loading components through a
 * simulated world and reads what they leave in texts, preferences, logs and loaded scenes. The
 * tests that need a world create a TestRegistry first, then the objects, and then step that world.
 * Time moves only when a test steps the world or advances the scripted clock, so the expected
 * numbers do not depend on how fast the machine runs.
 */
#include "game/ui/DebugTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/testing/TestRegistry.h"
#include "platform/Services.h"
#include "platform/clock/DeviceClock.h"

namespace {

using namespace Game::Scripts::Framework;
using Game::Scripts::Framework::fixtures::TestRegistry;

// Fractions are cut off, not rounded: 3725.9 s is 3600 + 2 * 60 + 5.9 and shows 01:02:05. The
// 360000 s case is 100 hours and pins that the hours field grows past two digits instead of
// wrapping.
TEST(PersistentGameTimerTest, ShowsWholeHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (auto [seconds, text] : {Case{0.0f, "Time:00:00:00"}, Case{59.99f, "Time:00:00:59"},
                                 Case{3725.9f, "Time:01:02:05"}, Case{360000.0f, "Time:100:00:00"}})
        EXPECT_EQ(PersistentGameTimer::FormatTime(seconds), text) << seconds;
}

TEST(PersistentGameTimerTest, CountsGameTimeSavesEveryFiveSecondsAndGoesOnFromTheSavedTime) {
    TestRegistry t;
    // Written before the component is added, because the timer picks the saved value up as it
    // starts.
    engine::PlayerPrefs::SetFloat(PersistentGameTimer::TimeKey, 3720.0f);
    auto* object = engine::GameObject::Create("Timer");
    auto* text = object->AddComponent<engine::Text>();
    auto* timer = object->AddComponent<PersistentGameTimer>();
    timer->uiText = text;
    // 4.9 s stays below the 5 s save interval, so the text moves on to 3724.9 s while the
    // preference still holds 3720.
    t.world->StepSeconds(4.9);
    EXPECT_EQ(text->text, "Time:01:02:04");
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PersistentGameTimer::TimeKey), 3720.0f);
    t.world->StepSeconds(0.2);
    // The tolerance tells the moment of the save: 5.1 s have been stepped by now, but the value
    // must be the one near 3725.0, from the frame that crossed the interval, and not 3725.1.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(PersistentGameTimer::TimeKey), 3725.0f, 0.05f);

    engine::Time::timeScale(0.0f);  // frozen play is not play time
    t.world->StepSeconds(10.0);
    // Ten counted seconds would have shown 01:02:15.
    EXPECT_EQ(text->text, "Time:01:02:05");
    engine::Time::timeScale(1.0f);

    object->SetActive(false);  // disabling saves
    const float saved = engine::PlayerPrefs::GetFloat(PersistentGameTimer::TimeKey);
    // The elapsed time has moved on a little since the interval save, so equality here means that
    // disabling wrote a fresh value.
    EXPECT_FLOAT_EQ(saved, timer->elapsedSeconds);
    auto* next = engine::GameObject::Create("Timer")->AddComponent<PersistentGameTimer>();
    // Checked without a step in between: the second timer already holds the saved time once it has
    // been added.
    EXPECT_FLOAT_EQ(next->elapsedSeconds, saved);
    next->ResetTimer();
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PersistentGameTimer::TimeKey), 0.0f);
}

// The rate is the frames counted divided by the time they really took, and a long last frame
// closes the measurement. In the second case 120 * 0.008 + 1.04 = 2.0 s for 121 frames, which is
// 60.5 and shows 60. In the last case 7 frames in 2.0 s give 3.5, which shows 4.
TEST(FPSDisplayTest, ShowsTheFramesOfEachSecondRoundedHalvesToEven) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> frames;  // (count, seconds each)
        const char* text;
    };
    const Case cases[] = {
        {"59 frames in 1.0 s", {{58, 0.015625}, {1, 0.09375}}, "FPS: 59"},
        {"60.5 per second", {{120, 0.008}, {1, 1.04}}, "FPS: 60"},
        {"30.5 per second", {{60, 0.015625}, {1, 1.0625}}, "FPS: 30"},
        {"3.5 per second", {{6, 0.015625}, {1, 1.90625}}, "FPS: 4"},
    };
    for (const auto& c : cases) {
        TestRegistry t;
        auto* object = engine::GameObject::Create("Fps");
        auto* display = object->AddComponent<FPSDisplay>();
        display->fpsText = object->AddComponent<engine::Text>();
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        t.world->Step();  // the frame it starts in
        // Drops what the start frame added, so that the measurement holds exactly the frames of
        // the case.
        display->frameCount = 0;
        display->fpsTimer = 0.0f;
        for (auto [count, seconds] : c.frames)
            for (int i = 0; i < count; ++i) t.world->Step(seconds);
        EXPECT_EQ(display->fpsText->text, c.text) << c.name;
        // A count of zero shows that the last frame closed the measurement and a new one began.
        EXPECT_EQ(display->frameCount, 0) << c.name;
    }
}

TEST(TestSandboxTest, TheActionListLosesItsSecondFunctionAndTheSavedTimeDifferenceIsLogged) {
    TestRegistry t;
    auto clock = std::make_shared<platform::clock::ScriptedDeviceClock>();
    platform::Install<platform::clock::IDeviceClock>(clock);
    auto* sandbox = t.Make<Game::Scripts::Framework::Test>();  // not the test framework's own Test
    sandbox->Testt();
    // Only the lines logged by the three functions are kept, in call order: the first three come
    // from the full list, the last two from the list without MyFunction2.
    std::vector<std::string> calls;
    for (const auto& line : t.world->Logs().Entries())
        if (line.text.find("has been called!") != std::string::npos) calls.push_back(line.text);
    EXPECT_EQ(calls, (std::vector<std::string>{"MyFunction1 has been called!", "MyFunction2 has been called!",
                                               "MyFunction3 has been called!", "MyFunction1 has been called!",
                                               "MyFunction3 has been called!"}));

    sandbox->GetNodeTest();
    sandbox->GetNodeTest();
    // Two calls give a z of 2, so each call adds to the stored position.
    EXPECT_EQ(sandbox->addPosition, engine::Vector3(0, 0, 2));

    sandbox->PrintTimeDifference();
    EXPECT_TRUE(t.world->Logs().Contains("No saved real-time found."));
    sandbox->SaveRealTime();
    clock->Advance(150);
    sandbox->PrintTimeDifference();
    // 150 s / 60 = 2.5 minutes in total, and the second line splits the same span into 2 whole
    // minutes and 30 seconds.
    EXPECT_TRUE(t.world->Logs().Contains("Time Difference: 2.5 minutes 150 seconds"));
    EXPECT_TRUE(t.world->Logs().Contains("Test: 2 30"));
}

TEST(TestSceneTransferTest, TheButtonLoadsTheSceneOfItsBuildIndexAsTheOnlyScene) {
    TestRegistry t;
    std::vector<std::string> built;
    // Build indices follow the order of registration, so Managers is 0, Loader 1 and Menu 2.
    for (const char* name : {"Managers", "Loader", "Menu"})
        engine::SceneManager::RegisterScene(name, [&built, name](engine::Scene) { built.push_back(name); });
    engine::SceneManager::LoadSceneAsync("Managers", engine::LoadSceneMode::Single);
    t.world->StepFrames(2);
    engine::Button* button = nullptr;
    // The component does its set-up in Awake, so the button and the index are assigned inside the
    // builder and not after it.
    engine::Instantiate([&](engine::GameObject& root) {
        button = root.AddComponent<engine::Button>();
        auto* transfer = root.AddComponent<TestSceneTransfer>();
        transfer->transferButton = button;
        transfer->targetSceneIndex = 2;
    });
    ASSERT_TRUE(button->Tap());
    t.world->StepFrames(2);
    EXPECT_EQ(built, (std::vector<std::string>{"Managers", "Menu"}));
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0).name(), "Menu");

    // Only indices 0 to 2 are registered; 7 must end in a log entry that names the index.
    engine::SceneManager::LoadSceneAsync(7, engine::LoadSceneMode::Additive);
    t.world->StepFrames(2);
    EXPECT_TRUE(t.world->Logs().Contains("[SceneManager] Scene '#7' couldn't be loaded because it has not been registered."));
}

}  // namespace
