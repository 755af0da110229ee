/*
 * Runs the real manager scene in a test engine with scripted platform services and checks the
 * order of the start-up, its timing, the stored first-run values and how some started managers
 * handle events. The fixture's constructor sets up the services and scenes, Start loads the
 * manager scene and waits for the registry, and the tests then step time and read the recorded
 * times and log lines. The remote fetch is held open, so a test that does not complete it goes
 * down the timeout path, with the loader due about 8.5 s after the start. The loader scene is
 * replaced by a recorder, so no content scene is loaded.
 */
#include "game/boot/StartUp.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "game/boot/ManagerTable.h"
#include "game/boot/Scenes.h"
#include "game/framework/AudioManager.h"
#include "game/framework/ButtonClickAndEventCall.h"
#include "game/framework/IInitializable.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MenuManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "platform/StandIns.h"
#include "platform/localization/ScriptedLocalizationPackage.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

using namespace Game::Scripts::Framework::Boot;

// An IInitializable under the menu manager, counting its starts.
struct CountingInit : engine::Component, IInitializable {
    // Nothing guards this count, so a second start by the menu manager would show as 2.
    int starts = 0;
    void Initialize() override { ++starts; }
};

// The manager scene as the game builds it, with remote configuration held open
// until the test lets it finish.
class StartUpTest : public ::testing::Test {
protected:
    // The preferences have to be given here because the engine takes them when it is created. The
    // first-run test uses the default null and expects to find no earlier session.
    explicit StartUpTest(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) {
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        standIns.Install();
        // Set before any scene is loaded, so the first fetch is already held when remote
        // configuration starts.
        remote->holdFetches = true;
        platform::remoteconfig::SetDefaultService(remote);
        localizationPackage = platform::localization::InstallScriptedPackage(
            Game::Scripts::SDK::Localization::GameLocalizationManager::STRING_TABLE_NAME);
        localizationPackage->AddLocale("en", "English (en)", "en");
        engine::SceneManager::RegisterScene(LevelManager::kManagerScene, [this](engine::Scene scene) {
            BuildManagerScene(scene);
            // The extra child is added inside the scene's build, so it is already there, and
            // inactive, when the menu manager looks for children to start.
            for (auto* root : scene.GetRootGameObjects()) {
                if (root->name != "MenuManager") continue;
                auto* hidden = engine::GameObject::Create("Hidden", &root->transform());
                hiddenInit = hidden->AddComponent<CountingInit>();
                hidden->SetActive(false);
            }
        });
        // Records when the loader scene is built instead of building it. Unscaled time is used so
        // that the record also counts seconds spent at time scale 0.
        engine::SceneManager::RegisterScene(LevelManager::kLoaderScene, [this](engine::Scene) {
            loaderBuiltAt.push_back(engine::Time::unscaledTime());
        });
    }

    // A fetch still held would leave remote configuration's start suspended for ever.
    ~StartUpTest() override {
        // A test may have destroyed the world already, in which case there is nothing left to
        // step. The step after the release lets the suspended start run to its end while the
        // engine still exists.
        if (world) {
            remote->CompleteHeldFetch();
            world->Step();
        }
        // The default service is global, so it is cleared to keep one test's service out of the
        // next.
        platform::remoteconfig::SetDefaultService(nullptr);
    }

    // Loads the manager scene; returns the unscaled time its build ran at.
    float Start() {
        engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Additive);
        // The load takes some frames, so the world is stepped until the registry appears. The
        // limit keeps a failed build from hanging the test; the check below then reports it.
        world->StepUntil([&] { return MainManager::Instance != nullptr; }, 10);
        main = MainManager::Instance;
        // A row that cannot be built fails the scene's build: stop the test there.
        if (!main || !main->eventManager) throw std::runtime_error("the manager scene was not built and started");
        startedAt = engine::Time::unscaledTime();
        // Counts the completions raised by the start continuation.
        main->eventManager->Register(EventTypes::RemoteConfigFetchCompleted, EventHandler::Function([this](const EventArgsPtr&) {
                                         fetchCompletedAt.push_back(engine::Time::unscaledTime());
                                     }),
                                     false);
        return startedAt;
    }

    // Gives the names of the started rows in the order of the log. The rfind call with position 0
    // tests for a prefix, and 25 is that prefix's length, so "[MainManager] Initialize X" gives
    // "X".
    std::vector<std::string> StartUpLines() const {
        std::vector<std::string> lines;
        for (const auto& e : world->Logs().Entries())
            if (e.text.rfind("[MainManager] Initialize ", 0) == 0) lines.push_back(e.text.substr(25));
        return lines;
    }

    // The table's names of these phases, in table order.
    static std::vector<std::string> Rows(std::initializer_list<StartPhase> phases) {
        std::vector<std::string> names;
        // The rows are the outer loop, so the order of the phases argument has no effect. The log
        // goes phase by phase, so the two lists match only while the table itself keeps its phases
        // grouped in that order.
        for (const auto& row : ManagerTable())
            for (auto phase : phases)
                if (row.phase == phase) names.push_back(row.name);
        return names;
    }

    // Held by pointer so that a test can destroy the engine early and look at what remains.
    std::unique_ptr<engine::Engine> world;
    platform::ScriptedStandIns standIns;
    std::shared_ptr<platform::localization::ScriptedLocalizationPackage> localizationPackage;
    // Shared with the default service slot, so the test can still release the fetch after the
    // service is installed.
    std::shared_ptr<platform::remoteconfig::ScriptedRemoteConfigService> remote =
        std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>();
    // This and the registry pointer below refer to objects the scene owns; neither may be used
    // once world is reset.
    CountingInit* hiddenInit = nullptr;
    MainManager* main = nullptr;

    float startedAt = 0;
    std::vector<float> loaderBuiltAt;
    std::vector<float> fetchCompletedAt;
};

// The unit for timing tolerances: 3 * kFrame is 0.05 s, room for the frames that polling and scene
// loading add.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(StartUpTest, ManagersStartInTheTablesOrderPhaseByPhase) {
    Start();
    // The continuation starts at once and awaits its first rows.
    EXPECT_EQ(StartUpLines(), Rows({StartPhase::Initialize, StartPhase::Continuation}));
    EXPECT_EQ(main->MenuManager(), engine::FindObjectOfType<MenuManager>());

    // The fetch stays held, so the last phase comes after 0.5 s of settling and the 8 s timeout; 9
    // s is past both.
    world->StepSeconds(9.0);
    EXPECT_EQ(StartUpLines(), Rows({StartPhase::Initialize, StartPhase::Continuation, StartPhase::AfterRemoteConfig}));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    // Every row found its field and no start failed.
    EXPECT_FALSE(world->Logs().Contains(base::LogLevel::Error, "xception"));
}

TEST_F(StartUpTest, FirstRunGrantsBoostersAndCountsTheSession) {
    Start();
    auto& prefs = world->Prefs();
    // The fallback of -1 is a value the game does not store here, so a missing key fails the check
    // instead of passing for a 0.
    EXPECT_EQ(prefs.GetInt("FirstDataSetData", -1), 1);
    EXPECT_EQ(prefs.GetInt("BoosterAmountTurretBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("BoosterAmountShieldBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("BoosterAmountMinerSpeedBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("SessionCountMainManager", -1), 1);
    EXPECT_TRUE(main->firstSession);
}

// Only one booster key is set. If the grant ran again, it would show twice: as a changed turret
// amount and as a shield key that should not exist.
std::unique_ptr<engine::MemoryPreferences> SecondRunPrefs(int sessions) {
    auto prefs = std::make_unique<engine::MemoryPreferences>();
    prefs->SetInt("FirstDataSetData", 1);
    prefs->SetInt("BoosterAmountTurretBooster", 0);  // spent since the first run
    prefs->SetInt("SessionCountMainManager", sessions);
    return prefs;
}

class SecondRunTest : public StartUpTest {
protected:
    // TEST_F creates its fixture without arguments, so other starting preferences need a fixture
    // class of their own.
    SecondRunTest() : StartUpTest(SecondRunPrefs(1)) {}
};

TEST_F(SecondRunTest, LaterRunsLeaveTheBoostersAndCountOnwards) {
    Start();
    auto& prefs = world->Prefs();
    EXPECT_EQ(prefs.GetInt("BoosterAmountTurretBooster", -1), 0);
    EXPECT_FALSE(prefs.HasKey("BoosterAmountShieldBooster"));
    EXPECT_EQ(prefs.GetInt("SessionCountMainManager", -1), 2);
    EXPECT_FALSE(main->firstSession);
}

class SessionCeilingTest : public StartUpTest {
protected:
    // The largest 32-bit signed value. One more session would overflow it, so the expected count
    // after the start is the same number.
    SessionCeilingTest() : StartUpTest(SecondRunPrefs(2147483647)) {}
};

TEST_F(SessionCeilingTest, TheSessionCountStopsAtItsCeilingInsteadOfWrapping) {
    Start();
    EXPECT_EQ(world->Prefs().GetInt("SessionCountMainManager", 0), 2147483647);
}

TEST_F(StartUpTest, ReadyRemoteConfigIsAnnouncedOnceAndTheLoaderFollowsAQuarterSecondLater) {
    float t0 = Start();
    // At 3 s the 0.5 s settle is over and the wait has used about 2.5 s of its 8, so a quiet bus
    // here means the start-up really is waiting for the fetch.
    world->StepSeconds(3.0);
    EXPECT_TRUE(fetchCompletedAt.empty());
    remote->CompleteHeldFetch();
    world->StepSeconds(2.0);

    ASSERT_EQ(fetchCompletedAt.size(), 1u);
    EXPECT_NEAR(fetchCompletedAt[0] - t0, 3.0f, 3 * kFrame);
    EXPECT_TRUE(world->Logs().Contains("[MainManager] RemoteConfig hazır, oyunu başlatıyorum."));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    // Requested 0.25 s after the announcement; a load takes at least one frame.
    float requested = loaderBuiltAt[0] - fetchCompletedAt[0];
    EXPECT_GE(requested, 0.25f);
    EXPECT_LE(requested, 0.25f + 3 * kFrame);

    // At about 15 s in all, the 8.5 s timeout point is long past. A timeout that still fired after
    // success would show as a second loader build.
    world->StepSeconds(10.0);
    EXPECT_EQ(fetchCompletedAt.size(), 1u);
    EXPECT_EQ(loaderBuiltAt.size(), 1u);
}

TEST_F(StartUpTest, RemoteConfigThatNeverGetsReadyTimesOutAfterEightSeconds) {
    float t0 = Start();
    // Brackets the deadline of 0.5 + 8.0 = 8.5 s: nothing may be built at 8.4 s, and the loader
    // must be there at 8.7 s.
    world->StepSeconds(8.4);
    EXPECT_TRUE(loaderBuiltAt.empty());
    world->StepSeconds(0.3);

    EXPECT_TRUE(fetchCompletedAt.empty());
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Warning, "[MainManager] RemoteConfig was not ready in time"));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    EXPECT_NEAR(loaderBuiltAt[0] - t0, 0.5f + 8.0f, 3 * kFrame);
}

TEST_F(StartUpTest, AFailedLocalizationStartIsLoggedAndTheFirstSceneStillLoads) {
    // Set before Start, because localization is started while the start-up runs and would
    // otherwise succeed.
    localizationPackage->startFailure = "tables unreadable";
    float t0 = Start();
    world->StepSeconds(9.0);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Error, "[Localization] Initialization başarısız: tables unreadable"));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    // The same time as in the plain timeout case, so the failed start neither shortens nor
    // lengthens the waits after it.
    EXPECT_NEAR(loaderBuiltAt[0] - t0, 0.5f + 8.0f, 3 * kFrame);
    EXPECT_EQ(StartUpLines().back(), Rows({StartPhase::AfterRemoteConfig}).back());
}

TEST_F(StartUpTest, ContinuationWaitsRunOnGameTime) {
    float t0 = Start();
    // With time scale 0 the delays and the timeout stand still while unscaled time runs on. The 20
    // frozen seconds therefore add fully to the 8.5 s of game time, which puts the loader at about
    // 28.5 s.
    world->timeScale(0.0f);
    world->StepSeconds(20.0);
    EXPECT_TRUE(loaderBuiltAt.empty());
    world->timeScale(1.0f);
    world->StepSeconds(9.0);
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    EXPECT_NEAR(loaderBuiltAt[0] - t0, 20.0f + 8.5f, 3 * kFrame);
}

TEST_F(StartUpTest, ASecondInitializeKeepsTheBusAndStartsNothingAgain) {
    Start();
    auto bus = main->eventManager;
    auto menuHandlers = bus->HandlerCount(EventTypes::LoadSceneStart);
    auto lines = StartUpLines().size();

    // The second call may leave a warning but must not replace the bus, add handlers or start
    // rows, hence the values taken beforehand.
    main->Initialize();
    EXPECT_EQ(main->eventManager, bus);
    EXPECT_EQ(bus->HandlerCount(EventTypes::LoadSceneStart), menuHandlers);
    EXPECT_EQ(StartUpLines().size(), lines);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Warning, "[MainManager] Start-up already ran"));

    // Long enough for a second continuation, had one begun, to reach its own loader request.
    world->StepSeconds(10.0);
    EXPECT_EQ(loaderBuiltAt.size(), 1u);
}

TEST_F(StartUpTest, MenuManagerStartsInactiveChildrenOnceAndRegistersOnce) {
    Start();
    ASSERT_NE(hiddenInit, nullptr);
    // The object was inactive through the whole start, so a count of 1 shows that the menu manager
    // also reaches inactive children.
    EXPECT_EQ(hiddenInit->starts, 1);
    auto handlers = main->eventManager->HandlerCount(EventTypes::LoadSceneStart);
    main->menuManager->Initialize();
    EXPECT_EQ(hiddenInit->starts, 1);
    EXPECT_EQ(main->eventManager->HandlerCount(EventTypes::LoadSceneStart), handlers);
}

TEST_F(StartUpTest, EventRunnerRaisesOnTheRegistrysBus) {
    Start();
    // LevelStart takes its number from this stored value, which is why the handler is expected to
    // receive 4. The initial -1 would remain if the event were not raised.
    world->Prefs().SetInt("Level", 4);
    int level = -1;
    int loadCalls = 0;
    auto& bus = *main->eventManager;
    bus.Register(EventTypes::LevelStart,
                 EventHandler::Function([&](const EventArgsPtr& args) { level = ArgsAs<IntArgs>(args).value; }), false);
    bus.Register(EventTypes::LevelLoadCall, EventHandler::Function([&](const EventArgsPtr& args) {
                     EXPECT_EQ(args, nullptr);
                     ++loadCalls;
                 }),
                 true);
    EventRunner::LevelStart();
    // A restart arrives as a LevelLoadCall with null arguments, and exactly once.
    EventRunner::LevelRestart();
    EXPECT_EQ(level, 4);
    EXPECT_EQ(loadCalls, 1);
}

TEST_F(StartUpTest, AnEventButtonPlaysTheClickAndRaisesItsEvent) {
    Start();
    world->StepSeconds(9.0);  // the audio manager starts at the end of the continuation
    auto* object = engine::GameObject::Create("Button");
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ButtonClickAndEventCall>()->ButtonClickCallEvent = EventTypes::CheckMainMenuAlert;
    std::vector<EventTypes> raised;
    // Installed after the start-up has finished, so the list holds the events of the tap and none
    // from the start.
    main->eventManager->raiseObserver = [&](EventTypes t, const EventArgsPtr& args) {
        EXPECT_EQ(args, nullptr);
        raised.push_back(t);
    };
    // The at call throws if the audio manager has not filled its map, which is why the test first
    // steps past the end of the continuation.
    auto* clickSource = main->audioManager->soundDict.at(AudioID::ButtonClick)->source;
    // Compared with the count from before the tap, so earlier plays on this source do not matter.
    auto playsBefore = clickSource->records.size();

    EXPECT_TRUE(button->Tap());
    EXPECT_EQ(raised, std::vector<EventTypes>{EventTypes::CheckMainMenuAlert});
    EXPECT_EQ(clickSource->records.size(), playsBefore + 1);
}

TEST_F(StartUpTest, TheRegistryIsGoneWithItsWorld) {
    Start();
    // The fixture's destructor skips this release once the world is gone, so the test has to let
    // the suspended start finish first.
    remote->CompleteHeldFetch();
    world->Step();
    world.reset();
    EXPECT_EQ(MainManager::Instance, nullptr);
}

}  // namespace
