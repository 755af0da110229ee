// The debug switch over the whole start-up with the shipped content: off, no
// debug option or display exists; on, the options reach the console and its
// commands run once the managers have started, before the first content scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/boot/Boot.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "game/liveops/DebugOptions.h"
#include "game/ui/DebugTools.h"
#include "platform/Services.h"
#include "platform/StandIns.h"
#include "platform/debug/DebugConsole.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

using namespace Game::Scripts::Framework::Boot;

// Start boots the whole game and steps it until the first scene that is neither the manager nor
// the loader scene has loaded. The sceneLoaded handler fills the fields that the tests read
// afterwards.
class DebugRunTest : public ::testing::Test {
protected:
    void Start(bool debugSwitch, std::vector<std::string> commands) {
        engine::EngineOptions options;
        // The switch has to be in the options before the engine is built from them.
        options.settings.debugOptions = debugSwitch;
        world.reset();  // one world at a time: the engine's current world is global
        world = std::make_unique<engine::Engine>(std::move(options));
        platform::ScriptedStandIns().Install();
        // This default is not tied to the world, so the destructor clears it to keep it out of
        // other tests.
        platform::remoteconfig::SetDefaultService(std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>());
        // The commands are queued before the game loads, so they are already waiting when the
        // managers start. The fixture shares ownership of the console and can still inspect it
        // after the run.
        console->pendingCommands = std::move(commands);
        platform::Install(console);
        // Connected before StartGame, otherwise the manager scene's own load could be missed.
        engine::SceneManager::sceneLoaded().Connect([this](engine::Scene scene, engine::LoadSceneMode) {
            loadedIndices.push_back(scene.buildIndex());
            // The index of every loaded scene is recorded above, but the name and level only once,
            // for the first content scene.
            if (firstContentScene.empty() && scene.name() != LevelManager::kManagerScene && scene.name() != LevelManager::kLoaderScene) {
                firstContentScene = scene.name();
                // Read inside the handler, so the value shows what the commands had done by the
                // time the scene loaded, not what happened later.
                levelAtFirstContentScene = engine::PlayerPrefs::GetInt("Level", 0);
            }
        });
        LoadGame(detail::DefaultContentDir());
        StartGame();
        // The bound is 60 * 20 = 1200. When no content scene comes up, firstContentScene stays
        // empty and the tests that check it fail there.
        world->StepUntil([this] { return !firstContentScene.empty(); }, 60 * 20);
    }
    ~DebugRunTest() override { platform::remoteconfig::SetDefaultService(nullptr); }

    std::unique_ptr<engine::Engine> world;
    std::shared_ptr<platform::debug::DebugConsole> console = std::make_shared<platform::debug::DebugConsole>();
    std::string firstContentScene;
    // Starts at -1 so that "no content scene yet" differs from a stored level of 0.
    int levelAtFirstContentScene = -1;
    std::vector<int> loadedIndices;
};

TEST_F(DebugRunTest, WithTheSwitchOffNoOptionOrDisplayExists) {
    // A command is queued even with the switch off, to show that it has no effect: the level read
    // at the end is still 0.
    Start(false, {"TargetLevel=10"});
    ASSERT_FALSE(firstContentScene.empty());
    EXPECT_TRUE(console->Options().empty());
    EXPECT_EQ(engine::FindObjectOfType<DebugOptions>(true), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Game::Scripts::Framework::PersistentGameTimer>(true), nullptr);
    EXPECT_EQ(engine::GameObject::Find("DebugTools"), nullptr);
    EXPECT_EQ(levelAtFirstContentScene, 0);
}

TEST_F(DebugRunTest, WithTheSwitchOnCommandsRunBeforeTheFirstContentScene) {
    Start(true, {"TargetLevel=10", "AddCurrencyGemLow"});
    ASSERT_FALSE(firstContentScene.empty());
    // The full number of options, so adding or removing one has to change this count.
    EXPECT_EQ(console->Options().size(), 13u);
    // The option counts from one and the preference from zero: TargetLevel=10 stores 9, and
    // reading the option back gives 10.
    EXPECT_EQ(levelAtFirstContentScene, 9);
    EXPECT_EQ(console->Read("TargetLevel"), 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency1"), 100);
    EXPECT_TRUE(console->pendingCommands.empty());

    auto* timer = engine::FindObjectOfType<Game::Scripts::Framework::PersistentGameTimer>();
    auto* fps = engine::FindObjectOfType<Game::Scripts::Framework::FPSDisplay>();
    ASSERT_TRUE(timer && fps);
    world->StepSeconds(1.5);
    // Only the prefix is compared, which leaves the seconds open.
    EXPECT_EQ(timer->uiText->text.rfind("Time:00:00:", 0), 0u) << timer->uiText->text;
    EXPECT_EQ(fps->fpsText->text, "FPS: 60");
}

}  // namespace

namespace {

// A tester's scene jump replaces every scene, the manager scene too: the
// registry is gone and what comes next finds no registry rather than a stale one.
TEST_F(DebugRunTest, ASceneJumpThatDropsTheManagerSceneLeavesNoRegistryBehind) {
    // Each index needs a fresh start, because the jump before it destroyed the manager scene.
    for (int index : {1, 3, 4}) {
        SCOPED_TRACE(index);
        // Without this the name left by the previous pass would satisfy StepUntil at once, and the
        // managers might not exist yet.
        firstContentScene.clear();
        Start(true, {});
        ASSERT_NE(MainManager::Instance, nullptr);
        engine::Button* button = nullptr;
        engine::Instantiate([&](engine::GameObject& root) {
            button = root.AddComponent<engine::Button>();
            auto* jump = root.AddComponent<Game::Scripts::Framework::TestSceneTransfer>();
            jump->transferButton = button;
            jump->targetSceneIndex = index;
        });
        ASSERT_TRUE(button->Tap());
        // Drops the loads of the start-up, so the list compared below holds just the jump's own.
        // The tap must therefore not finish the load by itself; that happens while the world is
        // stepped.
        loadedIndices.clear();
        world->StepSeconds(3.0);
        EXPECT_EQ(MainManager::Instance, nullptr);
        EXPECT_EQ(loadedIndices, std::vector<int>{index});
        EXPECT_NE(console->Find("TargetLevel"), nullptr);
        EXPECT_EQ(console->Read("TargetLevel"), 0);  // its options went with the manager scene
    }
}

}  // namespace
