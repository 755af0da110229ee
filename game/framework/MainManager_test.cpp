/*
 * Checks the registry's start-up on a complete set of managers in a simulated world. The fixture
 * registers a manager scene whose build creates and wires the components, and Start loads it and
 * begins recording. Remote configuration is held back until a test releases it, which lets the
 * tests choose between the ready path and the time-out. Results are read from log lines, stored
 * preferences, event counts and the times at which the loader scene was built. Derived fixtures
 * seed the preferences to stand for later runs.
 */
#include "game/framework/MainManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "game/battle/DynamicDifficultyController.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "game/framework/AudioManager.h"
#include "game/framework/ButtonClickAndEventCall.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/IInitializable.h"
#include "game/framework/MenuManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/SpecificObjectPool.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/AnalyticsParamProvider.h"
#include "game/liveops/FacebookManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/GameStateManager.h"
#include "game/liveops/IAPManager.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "platform/StandIns.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

using namespace Game::Scripts::SDK;
using Game::Scripts::QuarryRaiders::FightSystem::BoosterType;

// An IInitializable under the menu manager, counting its starts.
struct CountingInit : engine::Component, IInitializable {
    // Has to stay at 1: a higher count means the menu manager started its children twice.
    int starts = 0;
    void Initialize() override { ++starts; }
};

// The manager scene as a small fixture: every manager the registry starts, with
// remote configuration held open until the test lets it finish.
class StartUpTest : public ::testing::Test {
protected:
    // The preferences go in when the world is made, because the registry reads them as soon as it
    // awakes.
    explicit StartUpTest(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) {
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        standIns.Install();
        // Set before the manager scene loads, so that the very first fetch is already held.
        remote->holdFetches = true;
        engine::SceneManager::RegisterScene("ManagerScene", [this](engine::Scene) { Build(); });
        engine::SceneManager::RegisterScene(MainManager::kLoaderScene, [this](engine::Scene) {
            loaderBuiltAt.push_back(engine::Time::unscaledTime());
        });
    }

    // A fetch still held would leave remote configuration's start suspended for ever.
    ~StartUpTest() override {
        // The test that ends its own world has released the fetch itself and leaves nothing to do
        // here.
        if (!world) return;
        remote->CompleteHeldFetch();
        world->Step();
    }

    void Build() {
        auto* root = engine::GameObject::Create("Managers");
        // Deduces the component type from the pointer it is given, so the member's declaration
        // decides what is created.
        auto add = [&]<typename T>(T*& out) { out = root->AddComponent<T>(); };
        add(rcGame);
        add(notifications);
        add(localization);
        add(gameState);
        add(facebook);
        add(ads);
        add(firebase);
        add(rc);
        // The service has to be in place before the start-up reaches remote configuration, which
        // happens after this build ends.
        rc->service = remote;
        add(analytics);
        add(paramProvider);
        add(data);
        add(difficulty);
        add(iap);
        add(adjust);
        add(objectPool);
        add(gameManager);
        add(audio);
        audio->scriptableAudio = std::make_shared<ScriptableAudio>();
        // One row per AudioID, so that the sound dictionary can hold an entry for the click that
        // the button test looks up.
        audio->scriptableAudio->audioData.resize(EnumCount<AudioID>());
        add(specificPool);
        add(particlePool);
        add(sceneLoadCheck);
        add(currency);

        auto* menuObject = engine::GameObject::Create("Menu");
        menu = menuObject->AddComponent<MenuManager>();
        auto* hidden = engine::GameObject::Create("Hidden", &menuObject->transform());
        hiddenInit = hidden->AddComponent<CountingInit>();
        // Left inactive to show that the menu manager's search includes inactive children.
        hidden->SetActive(false);

        // The registry awakes when the scene's build ends, not inside AddComponent, so the fields
        // assigned below are filled by the time the start-up uses them.
        main = engine::GameObject::Create("Main")->AddComponent<MainManager>();
        main->rcGameConfigManager = rcGame;
        main->notificationManager = notifications;
        main->gameLocalizationManager = localization;
        main->gameStateManager = gameState;
        main->facebookManager = facebook;
        main->adsManager = ads;
        main->firebaseManager = firebase;
        main->remoteConfigManager = rc;
        main->analyticsManager = analytics;
        main->analyticsParamProvider = paramProvider;
        main->dataManager = data;
        main->dynamicDifficultyController = difficulty;
        main->iapManager = iap;
        main->adjustManager = adjust;
        main->GameObjectPoolingManager = objectPool;
        main->gameManager = gameManager;
        main->audioManager = audio;
        main->specificObjectPool = specificPool;
        main->particlePoolingManager = particlePool;
        main->sceneLoadCheck = sceneLoadCheck;
        main->currencyManager = currency;
    }

    // Loads the manager scene; returns the unscaled time its build ran at.
    float Start() {
        engine::SceneManager::LoadSceneAsync("ManagerScene", engine::LoadSceneMode::Additive);
        // Build sets main, so a non-null pointer means that the scene has been built.
        EXPECT_TRUE(world->StepUntil([&] { return main != nullptr; }, 10));
        // Unscaled time is used throughout, so the measurements stay meaningful while a test stops
        // the game clock.
        startedAt = engine::Time::unscaledTime();
        // Counts the completions raised by the start continuation.
        main->eventManager->Register(EventTypes::RemoteConfigFetchCompleted, EventHandler::Function([this](const EventArgsPtr&) {
                                         // Registered only after the start-up pass, because the
                                         // bus does not exist before it; the completions counted
                                         // are those raised from here on.
                                         fetchCompletedAt.push_back(engine::Time::unscaledTime());
                                     }),
                                     false);
        return startedAt;
    }

    std::vector<std::string> StartUpLines() const {
        std::vector<std::string> lines;
        // Finding the prefix at position 0 means that the line starts with it. The prefix is 25
        // characters long, so the rest is the manager's name.
        for (const auto& e : world->Logs().Entries())
            if (e.text.rfind("[MainManager] Initialize ", 0) == 0) lines.push_back(e.text.substr(25));
        return lines;
    }

    std::unique_ptr<engine::Engine> world;
    platform::ScriptedStandIns standIns;
    std::shared_ptr<platform::remoteconfig::ScriptedRemoteConfigService> remote =
        std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>();
    RcGameConfigManager* rcGame = nullptr;
    NotificationManager* notifications = nullptr;
    Localization::GameLocalizationManager* localization = nullptr;
    GameStateManager* gameState = nullptr;
    FacebookManager* facebook = nullptr;
    AdsManager* ads = nullptr;
    FirebaseManager* firebase = nullptr;
    RemoteConfigManager* rc = nullptr;
    AnalyticsManager* analytics = nullptr;
    AnalyticsParamProvider* paramProvider = nullptr;
    DataManager* data = nullptr;
    Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController* difficulty = nullptr;
    IAPManager* iap = nullptr;
    AdjustManager* adjust = nullptr;
    GameObjectPoolingManager* objectPool = nullptr;
    GameManager* gameManager = nullptr;
    AudioManager* audio = nullptr;
    SpecificObjectPool* specificPool = nullptr;
    ParticlePoolingManager* particlePool = nullptr;
    SceneLoadCheck* sceneLoadCheck = nullptr;
    CurrencyManager* currency = nullptr;
    MenuManager* menu = nullptr;
    CountingInit* hiddenInit = nullptr;
    MainManager* main = nullptr;

    float startedAt = 0;
    // One entry per build of the loader scene, so the size tells how often a content load was
    // requested.
    std::vector<float> loaderBuiltAt;
    // Stays empty when the continuation times out instead of finding remote configuration ready.
    std::vector<float> fetchCompletedAt;
};

// The tolerance unit for timing checks: waits end on frame boundaries, and each further step may
// cost another frame.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(StartUpTest, ManagersStartInTheFixedOrderThenTheContinuationsOwn) {
    Start();
    const std::vector<std::string> beforeContinuation{
        "EventManager",     "RcGameConfigManager",    "SettingsManager",          "MenuManager",
        "GameManager",      "SpecificObjectPool",     "ParticlePoolingManager",   "GameObjectPoolingManager",
        "SceneLoadCheck",   "CurrencyManager",        "DataManager",              "DynamicDifficultyController",
        "IAPManager",       "FirebaseManager",        "RemoteConfigManager",      "AdsManager",
        "FacebookManager",  "GameStateManager",       "AnalyticsManager",         "GameLocalizationManager"};
    // Compares the complete list, so a manager that is missing, added or out of place fails the
    // test.
    EXPECT_EQ(StartUpLines(), beforeContinuation);
    EXPECT_EQ(MainManager::Instance, main);
    EXPECT_EQ(main->MenuManager(), menu);

    // The fetch stays held, so the continuation runs into its time-out at 8.5 s; 9 s is enough for
    // its own three managers to follow.
    world->StepSeconds(9.0);
    auto all = beforeContinuation;
    all.insert(all.end(), {"AudioManager", "AdjustManager", "NotificationManager"});
    EXPECT_EQ(StartUpLines(), all);
}

TEST_F(StartUpTest, FirstRunGrantsBoostersAndCountsTheSession) {
    Start();
    auto& prefs = world->Prefs();
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(prefs.GetInt("FirstDataSetData", -1), 1);
    EXPECT_EQ(prefs.GetInt("BoosterAmountTurretBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("BoosterAmountShieldBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("BoosterAmountMinerSpeedBooster", -1), 2);
    EXPECT_EQ(prefs.GetInt("SessionCountMainManager", -1), 1);
    EXPECT_TRUE(main->firstSession);
}

std::unique_ptr<engine::MemoryPreferences> SecondRunPrefs(int sessions) {
    auto prefs = std::make_unique<engine::MemoryPreferences>();
    prefs->SetInt("FirstDataSetData", 1);
    // A repeated grant would show, as it would put 2 in place of this 0.
    prefs->SetInt("BoosterAmountTurretBooster", 0);  // spent since the first run
    prefs->SetInt("SessionCountMainManager", sessions);
    return prefs;
}

class SecondRunTest : public StartUpTest {
protected:
    // One earlier session is stored, so this run has to count as the second.
    SecondRunTest() : StartUpTest(SecondRunPrefs(1)) {}
};

TEST_F(SecondRunTest, LaterRunsLeaveTheBoostersAndCountOnwards) {
    Start();
    auto& prefs = world->Prefs();
    EXPECT_EQ(prefs.GetInt("BoosterAmountTurretBooster", -1), 0);
    // The seed leaves this key out, so its absence shows that the grant was skipped as a whole.
    EXPECT_FALSE(prefs.HasKey("BoosterAmountShieldBooster"));
    EXPECT_EQ(prefs.GetInt("SessionCountMainManager", -1), 2);
    EXPECT_FALSE(main->firstSession);
}

class SessionCeilingTest : public StartUpTest {
protected:
    // Seeds the largest 32-bit int, where a plain increment would overflow.
    SessionCeilingTest() : StartUpTest(SecondRunPrefs(2147483647)) {}
};

TEST_F(SessionCeilingTest, TheSessionCountStopsAtItsCeilingInsteadOfWrapping) {
    Start();
    EXPECT_EQ(world->Prefs().GetInt("SessionCountMainManager", 0), 2147483647);
}

TEST_F(StartUpTest, ReadyRemoteConfigIsAnnouncedOnceAndTheLoaderFollowsAQuarterSecondLater) {
    float t0 = Start();
    world->StepSeconds(3.0);
    // After 3 s the wait is well under way, but nothing may be announced while the fetch is held.
    EXPECT_TRUE(fetchCompletedAt.empty());
    remote->CompleteHeldFetch();
    world->StepSeconds(2.0);

    ASSERT_EQ(fetchCompletedAt.size(), 1u);
    // The announcement has to follow the release at 3 s closely, within the few frames needed to
    // notice it.
    EXPECT_NEAR(fetchCompletedAt[0] - t0, 3.0f, 3 * kFrame);
    EXPECT_TRUE(world->Logs().Contains("[MainManager] RemoteConfig hazır, oyunu başlatıyorum."));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    // Requested 0.25 s after the announcement; a load takes at least one frame.
    float requested = loaderBuiltAt[0] - fetchCompletedAt[0];
    // The lower bound is exact, since the wait may run long by some frames but never short.
    EXPECT_GE(requested, 0.25f);
    EXPECT_LE(requested, 0.25f + 3 * kFrame);

    // Runs well past the 8 s limit to show that the time-out does not fire after a successful
    // start and load the scene again.
    world->StepSeconds(10.0);
    EXPECT_EQ(fetchCompletedAt.size(), 1u);
    EXPECT_EQ(loaderBuiltAt.size(), 1u);
}

TEST_F(StartUpTest, RemoteConfigThatNeverGetsReadyTimesOutAfterEightSeconds) {
    float t0 = Start();
    // The limit falls at 8.5 s, 0.5 s before the wait and 8 s of waiting. Stopping at 8.4 s shows
    // that nothing loads early, and the next 0.3 s crosses it.
    world->StepSeconds(8.4);
    EXPECT_TRUE(loaderBuiltAt.empty());
    world->StepSeconds(0.3);

    // A time-out goes on to the loader without claiming that the fetch completed.
    EXPECT_TRUE(fetchCompletedAt.empty());
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Warning, "[MainManager] RemoteConfig was not ready in time"));
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    EXPECT_NEAR(loaderBuiltAt[0] - t0, 0.5f + 8.0f, 3 * kFrame);
}

TEST_F(StartUpTest, ContinuationWaitsRunOnGameTime) {
    float t0 = Start();
    // Stops the game clock while frames and unscaled time go on, so a wait on real time would run
    // out during these 20 s.
    world->timeScale(0.0f);
    world->StepSeconds(20.0);
    EXPECT_TRUE(loaderBuiltAt.empty());
    world->timeScale(1.0f);
    world->StepSeconds(9.0);
    ASSERT_EQ(loaderBuiltAt.size(), 1u);
    // The loader's time is unscaled: 20 s standing still plus the full 8.5 s of waiting, which
    // shows that the pause used up none of the wait.
    EXPECT_NEAR(loaderBuiltAt[0] - t0, 20.0f + 8.5f, 3 * kFrame);
}

TEST_F(StartUpTest, ASecondInitializeKeepsTheBusAndStartsNothingAgain) {
    Start();
    // Holding a shared pointer keeps the first bus alive, so a replacement could not reuse its
    // address and pass the comparison below.
    auto bus = main->eventManager;
    auto menuHandlers = bus->HandlerCount(EventTypes::LoadSceneStart);
    auto lines = StartUpLines().size();

    main->Initialize();
    EXPECT_EQ(main->eventManager, bus);
    // Subscribing again on the same bus would raise this count even though the bus itself was
    // kept.
    EXPECT_EQ(bus->HandlerCount(EventTypes::LoadSceneStart), menuHandlers);
    EXPECT_EQ(StartUpLines().size(), lines);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Warning, "[MainManager] Start-up already ran"));

    world->StepSeconds(10.0);
    // A second continuation would also have timed out by now and built the loader twice.
    EXPECT_EQ(loaderBuiltAt.size(), 1u);
}

TEST_F(StartUpTest, MenuManagerStartsInactiveChildrenOnceAndRegistersOnce) {
    Start();
    EXPECT_EQ(hiddenInit->starts, 1);
    auto handlers = main->eventManager->HandlerCount(EventTypes::LoadSceneStart);
    // Calls the menu manager directly, past the registry's own guard, so its protection against a
    // second start is tested by itself.
    menu->Initialize();
    EXPECT_EQ(hiddenInit->starts, 1);
    EXPECT_EQ(main->eventManager->HandlerCount(EventTypes::LoadSceneStart), handlers);
}

TEST_F(StartUpTest, EventRunnerRaisesOnTheRegistrysBus) {
    Start();
    world->Prefs().SetInt("Level", 4);
    // No stored level matches -1, so an event that never arrives cannot pass for one.
    int level = -1;
    int loadCalls = 0;
    auto& bus = *main->eventManager;
    bus.Register(EventTypes::LevelStart,
                 EventHandler::Function([&](const EventArgsPtr& args) { level = ArgsAs<IntArgs>(args).value; }), false);
    bus.Register(EventTypes::LevelLoadCall, EventHandler::Function([&](const EventArgsPtr& args) {
                     // The restart event carries no arguments, so its handlers have to accept
                     // null.
                     EXPECT_EQ(args, nullptr);
                     ++loadCalls;
                 }),
                 true);
    EventRunner::LevelStart();
    EventRunner::LevelRestart();
    // The value comes from the stored preference, as LevelStart is called without a level.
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
    // Takes over the bus's observer rather than registering a handler, so an unexpected event of
    // another type would be recorded as well.
    main->eventManager->raiseObserver = [&](EventTypes t, const EventArgsPtr& args) {
        EXPECT_EQ(args, nullptr);
        raised.push_back(t);
    };
    auto* clickSource = audio->soundDict.at(AudioID::ButtonClick)->source;
    // Compares against a baseline, so sounds played earlier on this source do not matter.
    auto playsBefore = clickSource->records.size();

    EXPECT_TRUE(button->Tap());
    // Comparing the whole list shows that one tap raises this event once and no other.
    EXPECT_EQ(raised, std::vector<EventTypes>{EventTypes::CheckMainMenuAlert});
    EXPECT_EQ(clickSource->records.size(), playsBefore + 1);
}

TEST_F(StartUpTest, TheRegistryIsGoneWithItsWorld) {
    Start();
    // Lets the suspended fetch finish while its world still exists; the fixture's destructor
    // cannot do so once the world is gone.
    remote->CompleteHeldFetch();
    world->Step();
    world.reset();
    // The pointer is static and outlives the world, so a stale value would carry over into the
    // next test.
    EXPECT_EQ(MainManager::Instance, nullptr);
}

}  // namespace
