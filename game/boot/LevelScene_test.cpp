// A level scene as the game builds it, over the shipped content with a small
// hand-made level: played from the start-up through its waves by pressing the
// buttons a player sees, to the win or the loss and back into the game.
#include "game/boot/LevelScene.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/GameFlowManager.h"
#include "game/boot/Boot.h"
#include "game/boot/GameAssets.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/battle/PlayerCardController.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/ui/InGamePanelTopArea.h"
#include "game/ui/InGameTextFeedBackArea.h"
#include "game/ui/LevelPanels.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/tutorial/InGameTutorials.h"
#include "game/ui/tutorial/PetTutorialObjectController.h"
#include "game/ui/tutorial/TutorialContent.h"
#include "game/ui/tutorial/TutorialPopups.h"
#include "engine/Time.h"
#include "game/battle/TowerController.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

using namespace Game::Scripts::Framework::Boot;
namespace QR = Game::Scripts::QuarryRaiders;
using QR::FightSystem::CharacterType;
using E = EventTypes;

class LevelSceneTest : public ::testing::Test {
protected:
    // Plays level `playedLevel` (1-based; the saved level is set to one less at
    // start) over `prefs`; the shipped tutorial lists only `withTutorials`.
    explicit LevelSceneTest(int playedLevel = 1, bool withTutorials = false, std::map<std::string, int> prefValues = {}) {
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        for (const auto& [key, value] : prefValues) prefs->SetInt(key, value);
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        platform::remoteconfig::SetDefaultService(std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>());
        LoadGame(detail::DefaultContentDir());
        // Every level plays three waves of two red fighters.
        auto& assets = GameAssets::Current();
        if (!withTutorials) assets.tutorials = std::make_shared<QR::Tutorial::TutorialContent>();
        auto fill = assets.fillData;
        assets.fillData = [fill, playedLevel](DataManager& data) {
            fill(data);
            auto level = std::make_shared<QR::Level::LevelData>();
            for (int i = 0; i < 3; ++i) {
                QR::Level::Wave sub;
                sub.waveFirsWaitTime = 1.0f;
                sub.characterSpawnWaitTime = 1.0f;
                sub.characterTypes = {CharacterType::RedMelee, CharacterType::RedMelee};
                level->waves.push_back(QR::Level::WaveData{{sub}});
            }
            data.levelListDataContainer->testLevelMode = true;
            data.levelListDataContainer->targetTestLevel = playedLevel;
            data.levelListDataContainer->testLevelData = level;
        };
        CurrentBusTrace().onRaise = [this](EventTypes type, const EventArgsPtr&) { raised.push_back(type); };
        StartGame();
    }
    ~LevelSceneTest() override { platform::remoteconfig::SetDefaultService(nullptr); }

    int Count(EventTypes type) const {
        int n = 0;
        for (auto r : raised) n += r == type;
        return n;
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return world->StepUntil(done, static_cast<int>(seconds * 60));
    }
    // The buttons a player presses, found as they are in the scene (hidden ones included).
    template <typename Panel>
    engine::Button* Continue() {
        auto* panel = engine::FindObjectOfType<Panel>(true);
        return panel ? panel->continueButton : nullptr;
    }
    engine::Button* Card(CharacterType type) {
        for (auto* card : engine::FindObjectsOfType<QR::FightSystem::PlayerCardController>(true))
            if (card->characterType == type) return card->buyButton;
        return nullptr;
    }
    engine::Button* Play() {
        auto* object = engine::GameObject::Find("PlayButton");
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    engine::Button* Nexts() {
        auto* panel = engine::FindObjectOfType<QR::UI::WaveCompletedPanel>(true);
        return panel ? panel->nextWaveButton : nullptr;
    }
    static bool CanTap(engine::Button* button) { return button && button->CanTap(); }
    QR::GameFlowManager& Flow() { return *engine::FindObjectOfType<QR::GameFlowManager>(); }
    QR::UI::InGamePanelTopArea& Top() { return *engine::FindObjectOfType<QR::UI::InGamePanelTopArea>(); }
    // Kills the red fighters that have come, as the blue ones would.
    void KillReds() {
        auto* characters = QR::FightSystem::CharacterManager::Instance;
        auto reds = characters->spawnedEnemyCharacters;
        reds.insert(reds.end(), characters->activeEnemyCharacters.begin(), characters->activeEnemyCharacters.end());
        for (auto* red : reds)
            if (!red->die) red->OnDie();
    }
    bool PlayWave() {
        const int stopped = Count(E::WaveStoped);
        return StepUntil([&] {
            KillReds();
            return Count(E::WaveStoped) > stopped;
        }, 20);
    }

    std::unique_ptr<engine::Engine> world;
    std::vector<EventTypes> raised;
};

}  // namespace

TEST_F(LevelSceneTest, AFreshInstallPlaysItsFirstLevelToTheWinAndTheMainMenuPlaysTheNext) {
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 1; }, 15));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 40);
    EXPECT_EQ(Top().levelText->text, "Level 1");
    EXPECT_EQ(Top().healthText->text, "3");
    EXPECT_EQ(Top().activeEnemyText->text, "2");
    world->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Top().canvasGroup->alpha(), 1.0f);

    // A footman for 20 of the 40 gold.
    const int goldBefore = engine::PlayerPrefs::GetInt("Currency0");
    ASSERT_TRUE(Card(CharacterType::BlueMelee)->Tap());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), goldBefore - 20);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_FALSE(Card(CharacterType::BlueWarrior)->Tap());  // locked on the first level

    // A chest card claimed during the wave: its line shows once the next wave starts.
    QR::FightSystem::TeamBoosterManager::Instance->BlueTeamChestOfferCardAdd(QR::FightSystem::InGameOfferCardType::GoldIncome);
    auto* banner = QR::UI::InGame::InGameTextFeedBackArea::Instance;
    ASSERT_NE(banner, nullptr);

    for (int wave = 0; wave < 2; ++wave) {
        ASSERT_TRUE(PlayWave()) << "wave " << wave;
        auto* next = Nexts();
        ASSERT_TRUE(StepUntil([&] { return CanTap(next); }, 1));
        const int nextWaves = Count(E::NextWave);
        ASSERT_TRUE(next->Tap());
        EXPECT_EQ(Count(E::NextWave), nextWaves + 1);
        if (wave == 0) {
            world->StepSeconds(0.8);
            EXPECT_EQ(banner->feedBackText->text, "Your miners bring in more gold for the rest of the level.");
        }
    }
    ASSERT_TRUE(PlayWave());
    EXPECT_EQ(Count(E::LevelSuccess), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ThemeLevelCounter"), 1);
    EXPECT_EQ(Flow().totalEnemyKillCount, 6);
    auto* win = Continue<QR::UI::InGameWinPanel>();
    ASSERT_TRUE(StepUntil([&] { return CanTap(win); }, 1));
    ASSERT_TRUE(win->Tap());
    ASSERT_TRUE(StepUntil([&] { return CanTap(Play()); }, 10));
    ASSERT_TRUE(Play()->Tap());
    EXPECT_FALSE(Play()->Tap());  // one press per visit
    const int started = Count(E::LevelStart);
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) > started; }, 15));
    EXPECT_EQ(Top().levelText->text, "Level 2");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 40);  // a fresh 40, whatever was left
}

TEST_F(LevelSceneTest, AFallenTowerEndsTheLevelOnceAndTheLosePanelLeadsOnToTheLevelAgain) {
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 1; }, 15));
    auto& bus = *MainManager::Instance->eventManager;
    for (int hit = 0; hit < 3; ++hit) bus.InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    EXPECT_EQ(Top().healthText->text, "0");
    EXPECT_EQ(Count(E::LevelFail), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    EXPECT_FALSE(Card(CharacterType::BlueMelee)->Tap());  // the display is dead
    world->StepSeconds(0.45);
    auto* lose = Continue<QR::UI::InGameLosePanel>();
    EXPECT_FALSE(CanTap(lose));
    ASSERT_TRUE(StepUntil([&] { return CanTap(lose); }, 0.2f));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 0);
    ASSERT_TRUE(lose->Tap());
    EXPECT_EQ(Count(E::GoToMainMenu), 1);
    // The first level is not won yet, so the game goes straight back into it.
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 2; }, 15));
    EXPECT_EQ(Top().healthText->text, "3");
}

// The shipped tutorial lists over the same hand-made level: each tutorial at
// the saved level it belongs to, pressed through its stages as a player would.
namespace {

namespace Tut = QR::Tutorial;

class LevelTutorialTest : public LevelSceneTest {
protected:
    explicit LevelTutorialTest(int playedLevel, std::map<std::string, int> prefs = {})
        : LevelSceneTest(playedLevel, true, std::move(prefs)) {
        // Past the first level the game opens the main menu first.
        if (playedLevel > 1 && StepUntil([&] { return CanTap(Play()); }, 10)) Play()->Tap();
    }
    // The one named `name`, once the level scene is there.
    template <typename T>
    T& Tutorial(const std::string& name) {
        T* tutorial = nullptr;
        auto find = [&] {
            for (auto* t : engine::FindObjectsOfType<T>(true))
                if (t->tutorialName == name) tutorial = t;
            return tutorial != nullptr;
        };
        StepUntil(find, 15);
        if (!tutorial) throw std::runtime_error("no tutorial in the level scene");
        return *tutorial;
    }
    static engine::Button* StageButton(Tut::TutorialBase& tutorial, std::size_t stage) {
        return stage < tutorial.tutorialStages.size() ? tutorial.tutorialStages[stage]->completedButton : nullptr;
    }
    static bool StageShown(Tut::TutorialBase& tutorial, std::size_t stage) {
        return stage < tutorial.tutorialStages.size() && tutorial.tutorialStages[stage]->gameObject()->activeInHierarchy();
    }
    int Gold() const { return engine::PlayerPrefs::GetInt("Currency0"); }
    std::size_t WorkingMiners() const {
        return engine::FindObjectOfType<QR::Level::PlayerMinersManager>()->activePlayerMinerControllers.size();
    }
    bool SettingsButtonShown() const {
        return engine::FindObjectOfType<QR::UI::InGamePanel>()->settingsButton->activeSelf();
    }
    engine::Button* StoryContinue() { return engine::FindObjectOfType<QR::UI::StoryUI>(true)->continueButton; }
    int StoryPageShown() {
        auto* story = engine::FindObjectOfType<QR::UI::StoryUI>(true);
        if (!story) return -1;
        auto& pages = story->storyPages;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};

class FirstLevelTutorialTest : public LevelTutorialTest {
protected:
    FirstLevelTutorialTest() : LevelTutorialTest(1) {}
};

TEST_F(FirstLevelTutorialTest, TeachesTheMinerThenTheCardAndRunsAgainAfterALoss) {
    auto& tutorial = Tutorial<Tut::InGameLevel0Tutorial>("InGameLevel0Tutorial");
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 15));
    EXPECT_EQ(Gold(), 130);
    EXPECT_EQ(Count(E::LevelStart), 0);
    EXPECT_FALSE(SettingsButtonShown());
    EXPECT_FALSE(Card(CharacterType::BlueMelee)->Tap());  // the stage's mask is over the cards

    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    EXPECT_EQ(Gold(), 30);
    EXPECT_EQ(WorkingMiners(), 1u);
    EXPECT_EQ(Count(E::LevelStart), 1);
    EXPECT_FALSE(StageShown(tutorial, 0));

    world->StepSeconds(1.05);
    EXPECT_FALSE(StageShown(tutorial, 1));
    world->StepSeconds(0.1);
    EXPECT_EQ(Gold(), 40);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageShown(tutorial, 1));
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 1)); }, 1));
    ASSERT_TRUE(StageButton(tutorial, 1)->Tap());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_EQ(Gold(), 20);
    EXPECT_TRUE(SettingsButtonShown());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("InGameLevel0TutorialCompleted"));

    // Lost: the first level, and its tutorial, start over.
    auto& bus = *MainManager::Instance->eventManager;
    for (int hit = 0; hit < 3; ++hit) bus.InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    auto* lose = Continue<QR::UI::InGameLosePanel>();
    ASSERT_TRUE(StepUntil([&] { return CanTap(lose); }, 1));
    ASSERT_TRUE(lose->Tap());
    ASSERT_TRUE(StepUntil([&] {
        auto* again = engine::FindObjectOfType<Tut::InGameLevel0Tutorial>(true);
        return again && again != &tutorial && CanTap(StageButton(*again, 0));
    }, 15));
    EXPECT_EQ(Gold(), 130);
    EXPECT_EQ(Count(E::LevelStart), 1);
}

// Level 5 holds the turret booster's tutorial (on a device past its first run,
// which would hand out the starting boosters).
class BoosterTutorialTest : public LevelTutorialTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    BoosterTutorialTest()
        : LevelTutorialTest(5, {{"FirstDataSetData", 1}, {"BoosterAmountTurretBooster", GetParam().first}}) {}
};

TEST_P(BoosterTutorialTest, RaisesALowStockToTwoAndLetsOnlyTheStageFireTheBooster) {
    const auto [stock, expected] = GetParam();
    auto& tutorial = Tutorial<Tut::InGameLevel1Tutorial>("InGameTurretBoosterTutorial");
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 1; }, 15));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"), expected) << "stock " << stock;
    EXPECT_EQ(Gold(), 100);
    EXPECT_EQ(WorkingMiners(), 1u);

    // The booster buttons do nothing before the stage.
    auto& bus = *MainManager::Instance->eventManager;
    world->StepSeconds(1.0);
    bus.InvokeEvent(E::BoosterUseRequest, std::make_shared<BoosterArgs>(QR::FightSystem::BoosterType::TurretBooster, false));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"), expected);
    EXPECT_FALSE(StageShown(tutorial, 0));

    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 1.5f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"), expected - 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(SettingsButtonShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("InGameTurretBoosterTutorialCompleted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stocks, BoosterTutorialTest,
                         ::testing::Values(std::pair{0, 2}, std::pair{1, 2}, std::pair{5, 5}));

// Level 12 holds the tank's tutorial; its unlock card was seen before.
class CharacterTutorialTest : public LevelTutorialTest {
protected:
    CharacterTutorialTest() : LevelTutorialTest(12, {{"UnlockShowedBlueTank", 1}, {"Currency0", 7}}) {}
};

TEST_F(CharacterTutorialTest, LeavesOneHundredAndTwentyGoldAfterThePurchase) {
    auto& tutorial = Tutorial<Tut::InGameUseCharacterTutorial>("InGameTankTutorial");
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 15));
    EXPECT_EQ(Count(E::LevelStart), 1);
    EXPECT_EQ(Gold(), 70 + 120);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("InGameTankTutorialCompleted"), 1);
}

// Level 15 holds the pet's story.
class PetTutorialTest : public LevelTutorialTest {
protected:
    PetTutorialTest() : LevelTutorialTest(15, {{"UnlockShowedBlueWizard", 1}}) {}

    // The story's continue, pressed as soon as it shows.
    void StoryGoOn() {
        ASSERT_TRUE(StepUntil([&] { return CanTap(StoryContinue()); }, 2));
        ASSERT_TRUE(StoryContinue()->Tap());
    }
};

TEST_F(PetTutorialTest, TheEggLandsTheTowerStepsAsideAndTheLastPageComesBeforeTheWinPanel) {
    auto& tutorial = Tutorial<Tut::InGamePetTutorial>("InGamePetTutorial");
    auto* egg = tutorial.petTutorialObjectController;
    ASSERT_TRUE(StepUntil([&] { return egg->gameObject()->activeSelf(); }, 15));
    world->StepSeconds(0.72);  // landed
    EXPECT_EQ(egg->eggParentTransform->position(), egg->jumpTransform1->position());
    EXPECT_EQ(StoryPageShown(), -1);
    world->StepSeconds(1.0);
    EXPECT_EQ(StoryPageShown(), 0);
    EXPECT_EQ(Count(E::LevelStart), 0);

    auto& tower = Flow()._towerController->transform();
    const auto towerAt = tower.position();
    StoryGoOn();
    world->StepSeconds(3.05);
    EXPECT_FLOAT_EQ(tower.position().x, towerAt.x - 20.0f);
    EXPECT_FLOAT_EQ(tower.position().y, towerAt.y);
    EXPECT_EQ(StoryPageShown(), 1);
    StoryGoOn();
    EXPECT_EQ(Count(E::LevelStart), 1);
    EXPECT_EQ(WorkingMiners(), 1u);
    EXPECT_TRUE(SettingsButtonShown());

    MainManager::Instance->eventManager->InvokeEvent(E::ForceLevelWin);
    EXPECT_EQ(Count(E::LevelSuccess), 1);
    auto* win = Continue<QR::UI::InGameWinPanel>();
    world->StepSeconds(1.5);
    EXPECT_EQ(StoryPageShown(), 2);
    EXPECT_FALSE(CanTap(win));
    StoryGoOn();
    ASSERT_TRUE(StepUntil([&] { return CanTap(win); }, 1));
}

TEST_F(PetTutorialTest, ALostLevelTakesTheNormalLosePath) {
    ASSERT_TRUE(StepUntil([&] { return StoryPageShown() == 0; }, 15));
    StoryGoOn();
    ASSERT_TRUE(StepUntil([&] { return StoryPageShown() == 1; }, 5));
    StoryGoOn();
    auto& bus = *MainManager::Instance->eventManager;
    for (int hit = 0; hit < 3; ++hit) bus.InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    EXPECT_EQ(Count(E::LevelFail), 1);
    auto* lose = Continue<QR::UI::InGameLosePanel>();
    ASSERT_TRUE(StepUntil([&] { return CanTap(lose); }, 1));
    EXPECT_FALSE(engine::FindObjectOfType<QR::UI::StoryUI>(true)->gameObject()->activeSelf());
}

}  // namespace
