/*
 * Runs the game's scene chain, from the manager scene through level and menu scenes, in a
 * simulated engine and checks what gets loaded, started and announced. The fixture registers small
 * scenes and records bus events with their time and arguments; tests drive it through Boot and
 * Switch, which step the engine until LevelLoaded has been raised once. Most assertions then read
 * the recorded events, the loaded scene names and the start counters of components placed in the
 * scenes. Assets, preferences and scene switches that affect the first load must be set before
 * Boot, the others before the Switch they concern.
 */
#include "game/boot/Scenes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"
#include "game/battle/CharacterManager.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Installers.h"
#include "game/framework/AudioManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/IInitializable.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/LoadingPanel.h"
#include "game/framework/MainManager.h"
#include "game/framework/MenuManager.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "platform/StandIns.h"

namespace {

using namespace Game::Scripts::Framework::Boot;
using engine::SceneManager;

// A content-scene component started through IInitializable.
struct StartedComponent : engine::Component, IInitializable {
    // A counter rather than a flag, so a second start of the same component shows up as well as a
    // missing one.
    int starts = 0;
    void Initialize() override { ++starts; }
};

// The message text matters: the failure test searches the log for it.
struct FailingComponent : engine::Component, IInitializable {
    void Initialize() override { throw base::InvalidOperationException("no data"); }
};

// One recorded bus event. Sharing ownership of the arguments keeps them readable after the raise
// has ended; they can be null for an event raised without any.
struct Raise {
    EventTypes type;
    float time;
    std::shared_ptr<EventArgs> args;
};

// The whole game's scene chain with small authored assets: three level scenes,
// each with a started component on an inactive object.
class SceneFlowTest : public ::testing::Test {
protected:
    // The default of -1 leaves the "Level" key unwritten, as on a fresh install. Zero or more is
    // stored, so 0 is a saved level and not the same as none.
    explicit SceneFlowTest(int storedLevel = -1) {
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        // Must happen before the preferences are moved into the engine options, after which this
        // pointer is empty.
        if (storedLevel >= 0) prefs->SetInt("Level", storedLevel);
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        platform::ScriptedStandIns().Install();

        auto& assets = world->Service<GameAssets>();
        assets.levelManager->MainMenuScene.scenePath = LevelManager::kMainMenuScene;
        assets.levelManager->scenes = {{"Level1"}, {"Level2"}, {"Level3"}};
        // The builder runs at load time, not here, so a test can still set missingCheckScene or
        // failingScene after construction. Capturing name by value copies a pointer to a string
        // literal, which outlives the loop.
        for (const char* name : {"Level1", "Level2", "Level3"})
            SceneManager::RegisterScene(name, [this, name](engine::Scene scene) { BuildLevel(scene, name); });
        SceneManager::RegisterScene(LevelManager::kMainMenuScene, [this](engine::Scene scene) {
            BuildMainMenuScene(scene);
            menuStarted = AddStarted(scene);
        });
        RegisterGameScenes();

        // Records events of all types without filtering, in the order they are raised; Count and
        // First do the selecting.
        CurrentBusTrace().onRaise = [this](EventTypes type, const EventArgsPtr& args) {
            raises.push_back({type, engine::Time::time(), args});
        };
    }
    // The default service is set through a free function and is not owned by the fixture, so it is
    // cleared here for the next test.
    ~SceneFlowTest() override { platform::remoteconfig::SetDefaultService(nullptr); }

    // Needs a scene that already has a root object, since it takes the front of the list. The
    // object is switched off before the component is added, so the component is never on an active
    // object here.
    StartedComponent* AddStarted(engine::Scene scene) {
        auto roots = scene.GetRootGameObjects();
        auto* hidden = engine::GameObject::Create("Hidden", &roots.front()->transform());
        hidden->SetActive(false);
        return hidden->AddComponent<StartedComponent>();
    }

    void BuildLevel(engine::Scene scene, const std::string& name) {
        // Returns before BuildLevelScene, so the scene holds nothing but this one object, and
        // levelStarted gets no entry from this load.
        if (name == missingCheckScene) {
            engine::GameObject::Create("NoCheck")->AddComponent<StartedComponent>();
            return;
        }
        BuildLevelScene(scene);
        // Added ahead of the counting component, so the failure test has both in one scene and can
        // tell whether the throw kept the other from starting.
        if (name == failingScene) scene.GetRootGameObjects().front()->AddComponent<FailingComponent>();
        // Replaced on each build, so a count belongs to the latest load of that scene and begins
        // again at 0.
        levelStarted[name] = AddStarted(scene);
    }

    // Loads the manager scene and waits for the first content scene. It does not clear the record,
    // so it relies on no LevelLoaded having been raised before it. It returns void because
    // ASSERT_TRUE needs that, and a failed assertion leaves only this function.
    void Boot() {
        SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Additive);
        ASSERT_TRUE(world->StepUntil([&] { return Count(EventTypes::LevelLoaded) == 1; }, 60 * 15));
        world->StepSeconds(1.0);  // the loader scene goes and the loading panel fades out
    }

    // Raises `type` and steps until the switch has settled.
    void Switch(EventTypes type) {
        // Earlier events must go first: the LevelLoaded left from Boot would satisfy the wait at
        // once, and First would return the old one.
        raises.clear();
        MainManager::Instance->eventManager->InvokeEvent(type);
        ASSERT_TRUE(world->StepUntil([&] { return Count(EventTypes::LevelLoaded) == 1; }, 60 * 10));
        // The extra time also lets a late second LevelLoaded arrive, so tests that count it
        // afterwards can notice.
        world->StepSeconds(1.5);
    }

    int Count(EventTypes type) const {
        int n = 0;
        for (const auto& r : raises) n += r.type == type;
        return n;
    }
    // Returns the earliest match or null. The pointer goes into the raises vector, so the next
    // recorded event or a clear can invalidate it; read what is needed before stepping on.
    const Raise* First(EventTypes type) const {
        for (const auto& r : raises)
            if (r.type == type) return &r;
        return nullptr;
    }
    // Dereferences the first LevelLoaded without a check, so call it only after a Boot or Switch
    // that succeeded.
    LoadSceneType LoadedType() const {
        return ArgsAs<LevelLoadedArgs>(First(EventTypes::LevelLoaded)->args).LoadSceneType;
    }
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (const auto& s : SceneManager::GetLoadedScenes()) names.push_back(s.name());
        return names;
    }
    bool MusicPlaying(AudioID id) const {
        // at() throws for an id with no entry in soundDict, so a missing sound fails the test
        // instead of passing as silent.
        return MainManager::Instance->audioManager->soundDict.at(id)->source->isPlaying();
    }
    engine::GameObject* LoadingPanelObject() const {
        return MainManager::Instance->menuManager->loadingPanel->gameObject();
    }

    std::unique_ptr<engine::Engine> world;
    std::vector<Raise> raises;
    // Plain pointers to components that live in the scenes, keyed by scene name. They are meant to
    // be read while that scene is loaded.
    std::map<std::string, StartedComponent*> levelStarted;
    StartedComponent* menuStarted = nullptr;
    // Compared with the scene name each time a level is built, so a change takes effect at the
    // next load.
    std::string missingCheckScene;
    std::string failingScene;
};

// The unit for timing tolerances, since events can only fall on frame boundaries.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(SceneFlowTest, TheWholeChainFromAFreshInstallThroughAWinAndBackIntoALevel) {
    // Fresh install: straight into the first level scene, without the switch events.
    Boot();
    EXPECT_EQ(LoadedType(), LoadSceneType::LevelScene);
    EXPECT_EQ(Count(EventTypes::LoadSceneStart), 0);
    EXPECT_EQ(Count(EventTypes::LevelLoadCall), 0);
    EXPECT_EQ(Count(EventTypes::LoadSceneFinish), 1);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level1"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_EQ(levelStarted["Level1"]->starts, 1);  // on an inactive object, started once
    EXPECT_FALSE(LoadingPanelObject()->activeSelf());

    // A won level, then back to the main menu.
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::LevelSuccess);
    // The win is written within the InvokeEvent call; no frame is stepped before this read.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1);
    Switch(EventTypes::GoToMainMenu);
    const float start = First(EventTypes::LoadSceneStart)->time;
    const float call = First(EventTypes::LevelLoadCall)->time;
    const float finish = First(EventTypes::LoadSceneFinish)->time;
    // Two frames of slack are about 0.033 s, so a gap of roughly 0.467 to 0.533 s passes.
    EXPECT_NEAR(call - start, 0.5f, 2 * kFrame);
    EXPECT_NEAR(finish - call, 0.2f, 3 * kFrame);
    // Only the lower bound is fixed. The load may end before or after LoadSceneFinish, depending
    // on how long the scene takes.
    EXPECT_GE(First(EventTypes::LevelLoaded)->time, call);
    EXPECT_EQ(LoadedType(), LoadSceneType::MainMenuScene);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "MainMenuScene"}));
    ASSERT_NE(menuStarted, nullptr);
    EXPECT_EQ(menuStarted->starts, 1);
    EXPECT_FALSE(LoadingPanelObject()->activeSelf());
    EXPECT_TRUE(MusicPlaying(AudioID::MusicMainMenu));
    EXPECT_FALSE(MusicPlaying(AudioID::MusicInGame));

    // Play: the next level scene in the cycle.
    Switch(EventTypes::GoToLevelScene);
    EXPECT_EQ(LoadedType(), LoadSceneType::LevelScene);
    // The saved level is 1 after the win, and index 1 in the list of three is Level2.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level2"}));
    EXPECT_EQ(MainManager::Instance->LastLoadedScene(), "Level2");
    EXPECT_EQ(levelStarted["Level2"]->starts, 1);
    EXPECT_EQ(Count(EventTypes::LevelLoaded), 1);
    EXPECT_TRUE(MusicPlaying(AudioID::MusicInGame2));  // the start-up played the first level theme
    EXPECT_FALSE(MusicPlaying(AudioID::MusicMainMenu));

    // Frozen play: the panel still fades in, the game-clock bar waits.
    raises.clear();
    // Stops game time while the engine keeps stepping. Full alpha after 0.35 s shows that the fade
    // does not follow the game clock, and an empty bar shows that the progress does.
    engine::Time::timeScale(0.0f);
    auto& loading = *MainManager::Instance->menuManager->loadingPanel;
    loading.Appear();
    world->StepSeconds(0.35);
    EXPECT_FLOAT_EQ(loading.canvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(loading.ProgressSlider->fillAmount(), 0.0f);
    EXPECT_EQ(Count(EventTypes::LevelLoadCall), 0);
}

TEST_F(SceneFlowTest, ALoadSlowerThanTheLoaderStillReportsOnceAndStartsTheScene) {
    Boot();
    // Index 2 selects Level3, the scene slowed down on the next line.
    engine::PlayerPrefs::SetInt("Level", 2);
    SceneManager::SetExtraLoadTime("Level3", 1.5f);
    Switch(EventTypes::GoToLevelScene);
    EXPECT_EQ(Count(EventTypes::LevelLoaded), 1);
    // The reverse of a quick load: the scene arrives after the loader has finished, and must still
    // be reported and started.
    EXPECT_GT(First(EventTypes::LevelLoaded)->time, First(EventTypes::LoadSceneFinish)->time);
    EXPECT_EQ(levelStarted["Level3"]->starts, 1);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level3"}));
    // Twice the added load time, to catch a second report that comes late.
    world->StepSeconds(3.0);
    EXPECT_EQ(Count(EventTypes::LevelLoaded), 1);
}

// No LevelSuccess is raised, so no progress has been saved, and the request for the main menu
// leads back to Level1. The first test wins once before the same request and does reach the menu.
TEST_F(SceneFlowTest, ALostFirstLevelGoesIntoTheLevelAgain) {
    Boot();
    Switch(EventTypes::GoToMainMenu);
    EXPECT_EQ(LoadedType(), LoadSceneType::LevelScene);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level1"}));
}

TEST_F(SceneFlowTest, LevelScenesRepeatInACycleAndANegativeLevelStaysInTheList) {
    Boot();
    struct Case {
        int level;
        const char* scene;
    };
    // With three scenes, 7 % 3 = 1 gives Level2 and 3 % 3 = 0 gives Level1. In C++ -4 % 3 is -1,
    // which has to be wrapped by adding 3 to reach index 2, Level3; taking the absolute value
    // would give 4 % 3 = 1, Level2.
    for (const Case c : {Case{7, "Level2"}, Case{3, "Level1"}, Case{-4, "Level3"}}) {
        engine::PlayerPrefs::SetInt("Level", c.level);
        Switch(EventTypes::GoToLevelScene);
        EXPECT_EQ(MainManager::Instance->LastLoadedScene(), c.scene) << c.level;
    }
}

TEST_F(SceneFlowTest, ASceneWithoutItsCheckIsLoggedAndTheOtherHandlersStillRun) {
    Boot();
    missingCheckScene = "Level2";
    engine::PlayerPrefs::SetInt("Level", 1);
    // Set by hand so that finding it false later proves the handler ran during this switch.
    MainManager::Instance->audioManager->isStarted = true;
    Switch(EventTypes::GoToLevelScene);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Error, "LevelInitializableCheck"));
    EXPECT_FALSE(MainManager::Instance->audioManager->isStarted);  // the audio manager's handler ran after
}

TEST_F(SceneFlowTest, ALevelLoadedWithoutItsArgumentsStillStartsTheScene) {
    Boot();
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::LevelLoaded);
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::LevelLoaded, std::make_shared<IntArgs>(1));
    // One start from Boot plus one for each of the two raises: without arguments, then with
    // arguments of another type. No frame is stepped in between, so the handlers run inside
    // InvokeEvent.
    EXPECT_EQ(levelStarted["Level1"]->starts, 3);
}

TEST_F(SceneFlowTest, AComponentFailingToStartLeavesTheOthersStarted) {
    // Set before Boot because Level1 is built during it.
    failingScene = "Level1";
    Boot();
    EXPECT_EQ(levelStarted["Level1"]->starts, 1);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Error, "no data"));
}

// Nothing is loaded between the two wins, so the saved level goes 0, 1, 2: a repeated LevelSuccess
// is counted, not ignored.
TEST_F(SceneFlowTest, TwoWinsInOneLevelCountTwice) {
    Boot();
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::LevelSuccess);
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::LevelSuccess);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 2);
}

TEST_F(SceneFlowTest, ALevelOrderOfAnotherKindLoadsNothingButStillFinishesTheSwitch) {
    Boot();
    // Changed after Boot so that the first level loads as usual and is there to stay loaded.
    GameAssets::Current().levelManager->levelType = LevelTypes::Prefab;
    raises.clear();
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::GoToLevelScene);
    // Steps a fixed time because Switch waits for LevelLoaded, which is not raised in this case.
    world->StepSeconds(2.0);
    EXPECT_EQ(Count(EventTypes::LoadSceneFinish), 1);
    EXPECT_EQ(Count(EventTypes::LevelLoaded), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level1"}));
    EXPECT_FALSE(LoadingPanelObject()->activeSelf());
}

TEST_F(SceneFlowTest, TheBootstrapSceneClearsContentScenesAndStartsTheRegistryOnce) {
    SceneManager::RegisterScene("Stray", [](engine::Scene) { engine::GameObject::Create("Stray"); });
    // The four loads are requested before any frame is stepped, so the bootstrap scene meets a
    // manager scene and content scenes already on their way.
    SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync("Stray", engine::LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync(LevelManager::kMainMenuScene, engine::LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync(LevelManager::kEmptyScene, engine::LoadSceneMode::Additive);
    world->StepFrames(20);
    for (const auto& name : LoadedScenes()) {
        EXPECT_NE(name, "Stray");
        EXPECT_NE(name, LevelManager::kEmptyScene);
    }
    // Checks only the front entry, leaving open which content scene, if any, follows the manager
    // scene at this point.
    EXPECT_EQ(LoadedScenes().front(), LevelManager::kManagerScene);
    EXPECT_FALSE(world->Logs().Contains("Initialize was called again"));
}

// Requests nothing but the bootstrap scene, yet has to end in the same state as Boot, which loads
// the manager scene directly.
TEST_F(SceneFlowTest, TheBootstrapSceneBringsTheManagerSceneIn) {
    SceneManager::LoadSceneAsync(LevelManager::kEmptyScene, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world->StepUntil([&] { return Count(EventTypes::LevelLoaded) == 1; }, 60 * 15));
    world->StepSeconds(1.0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "Level1"}));
    EXPECT_EQ(LoadedType(), LoadSceneType::LevelScene);
}

// Resolves what the level scene's installer bound, as scene components do.
struct TableUser : engine::Component, engine::IInjectable {
    CharacterInformationDataContainer* table = nullptr;
    // Resolve yields a reference, and its address is kept so the test can compare identity, not
    // just equal contents.
    void Inject(engine::SceneRegistry& registry) override { table = &registry.Resolve<CharacterInformationDataContainer>(); }
};

TEST_F(SceneFlowTest, TheLevelSceneBindsTheRegistrysCharacterTable) {
    TableUser* user = nullptr;
    // Has to be in place before Boot, because the data manager's factory calls the hook while the
    // manager scene is being made.
    GameAssets::Current().fillData = [](DataManager& data) {
        data.characterInformationDataContainer = std::make_shared<CharacterInformationDataContainer>();
    };
    // Captures the local user by reference, so the scene has to be built while this test function
    // is still running.
    SceneManager::RegisterScene("Installed", [&](engine::Scene scene) {
        BuildLevelScene(scene);
        user = scene.GetRootGameObjects().front()->AddComponent<TableUser>();
    });
    // The only level scene, so its battle managers are the level's own (a second
    // level scene beside a live one gives its managers up).
    GameAssets::Current().levelManager->scenes = {{"Installed"}};
    Boot();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->table, MainManager::Instance->dataManager->characterInformationDataContainer.get());
    // Rules out the case where the comparison above holds only because both pointers are null.
    EXPECT_NE(user->table, nullptr);
    auto installed = SceneManager::GetSceneByName("Installed");
    auto* characters = installed.Registry().TryResolve<Game::Scripts::QuarryRaiders::FightSystem::CharacterManager>();
    ASSERT_NE(characters, nullptr);
    // Shows that the resolved manager sits in this level scene and not in another loaded one.
    EXPECT_EQ(characters->gameObject()->scene(), installed);
    EXPECT_NE(GlobalContainer::Container, nullptr);  // the manager scene's global installer
}

class ReturningPlayerTest : public SceneFlowTest {
protected:
    // Stores level 3 before the engine is created, so the run begins with saved progress.
    ReturningPlayerTest() : SceneFlowTest(3) {}
};

// Differs from the fresh install only in the stored level, which makes the first content scene the
// menu instead of a level.
TEST_F(ReturningPlayerTest, AColdStartOpensTheMainMenu) {
    Boot();
    EXPECT_EQ(LoadedType(), LoadSceneType::MainMenuScene);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "MainMenuScene"}));
}

TEST_F(ReturningPlayerTest, AnEmptySceneListLogsAndFallsBackToTheMainMenu) {
    // Boot still succeeds with an empty list, since a returning player starts in the menu and
    // needs no level scene.
    GameAssets::Current().levelManager->scenes.clear();
    Boot();
    // The fallback reloads the menu and raises LevelLoaded for it, which is what lets Switch
    // finish its wait.
    Switch(EventTypes::GoToLevelScene);
    EXPECT_TRUE(world->Logs().Contains(base::LogLevel::Error, "[LevelManager]"));
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"ManagerScene", "MainMenuScene"}));
}

TEST_F(ReturningPlayerTest, ManagerLightingKeepsTheManagerSceneActive) {
    GameAssets::Current().levelManager->useManagerSceneLightingSettings = true;
    Boot();
    // The flag travels with the event's arguments, so handlers of LevelLoaded can read it there.
    EXPECT_TRUE(ArgsAs<LevelLoadedArgs>(First(EventTypes::LevelLoaded)->args).useManagerSceneLightSettings);
    EXPECT_NE(SceneManager::GetActiveScene().name(), "MainMenuScene");
}

}  // namespace
