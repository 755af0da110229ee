// A level scene as the game builds it, over the shipped content with a small
// hand-made level: played from the start-up through its waves by pressing the
// buttons a player sees, to the win or the loss and back into the game.
#include "game/ui/mainmenu/testing/MenuPopups.h"
#include "game/boot/LevelScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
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
#include "game/battle/BoosterButton.h"
#include "game/battle/BoosterTimer.h"
#include "game/battle/MeteorSkill.h"
#include "game/battle/PetController.h"
#include "game/battle/testing/KillReds.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/TurretController.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/ui/BoosterBuyPanel.h"
#include "game/ui/InGamePanelTopArea.h"
#include "game/ui/InGameTextFeedBackArea.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/InGameUnlockItemPanel.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/SkillButton.h"
#include "game/ui/WaveCardController.h"
#include "game/ui/WaveCompletedPanel.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuPetPanel.h"
#include "game/ui/mainmenu/MainMenuStatsPanel.h"
#include "game/ui/mainmenu/TabPanelController.h"
#include "game/ui/mainmenu/TowerAreaPanelController.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/TowerController.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/tutorial/InGameTutorials.h"
#include "game/ui/tutorial/MainMenuTutorials.h"
#include "game/ui/tutorial/PetTutorialObjectController.h"
#include "game/ui/tutorial/TutorialContent.h"
#include "game/ui/tutorial/TutorialPopups.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

namespace MenuFixtures = Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures;

using namespace Game::Scripts::Framework::Boot;
namespace QR = Game::Scripts::QuarryRaiders;
using QR::FightSystem::CharacterType;
using E = EventTypes;

// Each test gets a fresh engine with in-memory preferences, the shipped content and a replaced
// test level, and the constructor has already called StartGame when the body begins. Tests then
// step the world, press real buttons and read three things: the events collected in `raised`, the
// stored preferences and the live scene objects. Setup order matters: preferences go in before the
// engine is made, the content is loaded before its assets are changed, and the event trace is
// hooked before the start.
class LevelSceneTest : public ::testing::Test {
protected:
    // The level is played as stored level `testLevel` - 1; `editLevel` may change its waves.
    // The shipped tutorial lists only `withTutorials`; `prefValues` are stored before the start.
    explicit LevelSceneTest(int storedLevel = -1, int testLevel = 1,
                            std::function<void(QR::Level::LevelData&)> editLevel = {}, bool withTutorials = false,
                            std::map<std::string, int> prefValues = {}) {
        // Preferences are filled here because ownership passes to the engine below. With the
        // default of -1 no "Level" key is written, which leaves the store as a fresh install has
        // it.
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        if (storedLevel >= 0) prefs->SetInt("Level", storedLevel);
        for (const auto& [key, value] : prefValues) prefs->SetInt(key, value);
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        // Set before the content loads, so that whatever asks for remote values from then on gets
        // the scripted service. The destructor takes it out again, because the default outlives a
        // single test.
        platform::remoteconfig::SetDefaultService(std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>());
        LoadGame(detail::DefaultContentDir());
        // Every level plays three waves of two red fighters.
        auto& assets = GameAssets::Current();
        // An empty tutorial content replaces the shipped one, so levels start by themselves. With
        // the shipped lists the first level holds back LevelStart until a stage is pressed.
        if (!withTutorials) assets.tutorials = std::make_shared<QR::Tutorial::TutorialContent>();
        // Copied out before the member is replaced; the new function calls the old one, and
        // reading the member from inside would make it call itself.
        auto fill = assets.fillData;
        // All captures are by value, since this function is stored in the assets and may run after
        // the constructor's parameters are gone.
        assets.fillData = [fill, testLevel, editLevel](DataManager& data) {
            // The shipped data goes in first, so the test-level settings below are written over it
            // and not the other way round.
            fill(data);
            auto level = std::make_shared<QR::Level::LevelData>();
            // Each wave holds a single sub-wave with two red fighters, so a full level is 3 x 2 =
            // 6 kills, the total the win test expects.
            for (int i = 0; i < 3; ++i) {
                QR::Level::Wave sub;
                sub.waveFirsWaitTime = 1.0f;
                sub.characterSpawnWaitTime = 1.0f;
                sub.characterTypes = {CharacterType::RedMelee, CharacterType::RedMelee};
                level->waves.push_back(QR::Level::WaveData{{sub}});
            }
            // Runs last, on the finished three waves, so an edit can rely on
            // waves[0].loverWaves[0] being there. A default-constructed function tests false and
            // is skipped.
            if (editLevel) editLevel(*level);
            data.levelListDataContainer->testLevelMode = true;
            data.levelListDataContainer->targetTestLevel = testLevel;  // the saved level is set to one less at start
            data.levelListDataContainer->testLevelData = level;
        };
        // Hooked before StartGame so that events raised during the start-up are counted too. Each
        // event is appended in the order it is raised.
        CurrentBusTrace().onRaise = [this](EventTypes type, const EventArgsPtr&) { raised.push_back(type); };
        StartGame();
    }
    // Puts the process-wide default back, so the next test does not begin with this one's scripted
    // service.
    ~LevelSceneTest() override { platform::remoteconfig::SetDefaultService(nullptr); }

    // Counts from the start of the test and is not reset between levels. Tests that look for one
    // more event take the count first and compare against it afterwards.
    int Count(EventTypes type) const {
        int n = 0;
        for (auto r : raised) n += r == type;
        return n;
    }
    // Converts seconds to a step limit at 60 steps a second, so 0.2f allows 12 steps. The result
    // says whether the condition came true within the limit; a caller that ignores it just lets
    // the time pass.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return world->StepUntil(done, static_cast<int>(seconds * 60));
    }
    // The buttons a player presses, found as they are in the scene (hidden ones included).
    template <typename Panel>
    engine::Button* Continue() {
        // Null while no such panel is in the scene. CanTap takes null as "not yet", so this can be
        // polled while a scene is still loading.
        auto* panel = engine::FindObjectOfType<Panel>(true);
        return panel ? panel->continueButton : nullptr;
    }
    engine::Button* Card(CharacterType type) {
        // Goes through every card, hidden ones included, and returns the buy button of the one for
        // this fighter. Callers dereference the result at once, so they wait for the level scene
        // first.
        for (auto* card : engine::FindObjectsOfType<QR::FightSystem::PlayerCardController>(true))
            if (card->characterType == type) return card->buyButton;
        return nullptr;
    }
    engine::Button* Play() {
        // Null when the scene holds no object of that name, which lets the tests wait for the main
        // menu by polling CanTap(Play()).
        auto* object = engine::GameObject::Find("PlayButton");
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // The first dealt wave-end card a player can take without an advertisement.
    engine::Button* FreeCard() {
        auto* panel = engine::FindObjectOfType<QR::UI::WaveCompletedPanel>(true);
        if (!panel) return nullptr;
        // Controllers and buttons are matched by index: the button at position i takes the card at
        // position i. A slot without data has not been dealt and is passed over, as is a card that
        // needs an advertisement.
        for (std::size_t i = 0; i < panel->waveCardControllers.size(); ++i) {
            const auto& data = panel->waveCardControllers[i]->myBoosterCardData;
            if (data && !data->rewardedCard) return panel->cardButtons[i];
        }
        return nullptr;
    }
    static bool CanTap(engine::Button* button) { return button && button->CanTap(); }
    // Dereferences without a check, like Top() below, so both may be called only once a level
    // scene is up.
    QR::GameFlowManager& Flow() { return *engine::FindObjectOfType<QR::GameFlowManager>(); }
    QR::UI::InGamePanelTopArea& Top() { return *engine::FindObjectOfType<QR::UI::InGamePanelTopArea>(); }
    // Kills the red fighters that have come, as the blue ones would.
    static void KillReds() { QR::FightSystem::fixtures::KillArrivedReds(); }
    bool PlayWave() {
        // Taken before the wave is played, so the same helper works for the first wave and for
        // later ones, whatever the count has reached.
        const int stopped = Count(E::WaveStoped);
        return StepUntil([&] {
            // Repeated at each check because the two reds of a wave do not arrive together; a
            // single call at the start would miss the later one.
            KillReds();
            return Count(E::WaveStoped) > stopped;
        }, 20);
    }

    std::unique_ptr<engine::Engine> world;
    std::vector<EventTypes> raised;
};

}  // namespace

// Follows one player from an empty store through three waves, the win panel and the main menu into
// level 2. Later steps rest on the state left by earlier ones, which is why most waits are
// ASSERTs.
TEST_F(LevelSceneTest, AFreshInstallPlaysItsFirstLevelToTheWinAndTheMainMenuPlaysTheNext) {
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 1; }, 15));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 40);
    EXPECT_EQ(Top().levelText->text, "Level 1");
    EXPECT_EQ(Top().healthText->text, "3");
    // Both reds of the first wave are counted at the level's start, before they have arrived.
    EXPECT_EQ(Top().activeEnemyText->text, "2");
    world->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Top().canvasGroup->alpha(), 1.0f);

    // A footman for 20 of the 40 gold.
    const int goldBefore = engine::PlayerPrefs::GetInt("Currency0");
    // The purchase takes effect inside Tap(): the gold and the spawn counter are checked without a
    // step between. 40 - 20 leaves 20.
    ASSERT_TRUE(Card(CharacterType::BlueMelee)->Tap());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), goldBefore - 20);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_FALSE(Card(CharacterType::BlueWarrior)->Tap());  // locked on the first level

    // A chest card claimed during the wave: its line shows once the next wave starts.
    QR::FightSystem::TeamBoosterManager::Instance->BlueTeamChestOfferCardAdd(QR::FightSystem::InGameOfferCardType::GoldIncome);
    auto* banner = QR::UI::InGame::InGameTextFeedBackArea::Instance;
    ASSERT_NE(banner, nullptr);

    // Only the first two waves are followed by a choice of cards. The third ends the level, so it
    // is played after the loop.
    for (int wave = 0; wave < 2; ++wave) {
        ASSERT_TRUE(PlayWave()) << "wave " << wave;
        ASSERT_TRUE(StepUntil([&] { return CanTap(FreeCard()); }, 1));
        world->StepSeconds(0.6);  // a deal takes picks after half a second
        // Read before the tap, so that a NextWave raised during the tap itself is counted as the
        // new one.
        const int nextWaves = Count(E::NextWave);
        ASSERT_TRUE(FreeCard()->Tap());
        ASSERT_TRUE(StepUntil([&] { return Count(E::NextWave) == nextWaves + 1; }, 1));
        if (wave == 0) {
            // Checked after the first choice only, since the card was claimed during the first
            // wave and its line belongs to the start of the second.
            world->StepSeconds(0.8);
            EXPECT_EQ(banner->feedBackText->text, "Your miners bring in more gold for the rest of the level.");
        }
    }
    ASSERT_TRUE(PlayWave());
    // Checked straight after the last WaveStoped, with no further steps: the win is raised along
    // with the end of the third wave, and exactly once.
    EXPECT_EQ(Count(E::LevelSuccess), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    // The stored level counts from zero, so winning "Level 1" moves it from 0 to 1, and the
    // display then reads "Level 2".
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ThemeLevelCounter"), 1);
    EXPECT_EQ(Flow().totalEnemyKillCount, 6);
    auto* win = engine::FindObjectOfType<QR::UI::InGameWinPanel>(true);
    ASSERT_TRUE(StepUntil([&] { return win->continueCanvasGroup->alpha() == 1.0f; }, 4));  // once it can be seen
    ASSERT_TRUE(win->continueButton->Tap());
    // The comma expression answers the menu's popups at each check and then yields whether Play
    // can be pressed; an unanswered popup could keep the button covered until the time runs out.
    ASSERT_TRUE(StepUntil([&] { return (MenuFixtures::AnswerMenu(), CanTap(Play())); }, 10));
    ASSERT_TRUE(Play()->Tap());
    EXPECT_FALSE(Play()->Tap());  // one press per visit
    const int started = Count(E::LevelStart);
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) > started; }, 15));
    EXPECT_EQ(Top().levelText->text, "Level 2");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 40);  // a fresh 40, whatever was left
}

// Three hits of one take the tower from 3 to 0. The loss must be raised once, leave the stored
// level alone and lead back into the same level with full health.
TEST_F(LevelSceneTest, AFallenTowerEndsTheLevelOnceAndTheLosePanelLeadsOnToTheLevelAgain) {
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 1; }, 15));
    auto& bus = *MainManager::Instance->eventManager;
    // The damage is requested on the event bus, so no red has to walk to the tower. The requests
    // are handled during the call: the display reads 0 with no step in between.
    for (int hit = 0; hit < 3; ++hit) bus.InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    EXPECT_EQ(Top().healthText->text, "0");
    EXPECT_EQ(Count(E::LevelFail), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    EXPECT_FALSE(Card(CharacterType::BlueMelee)->Tap());  // the display is dead
    // Together with the next wait this brackets the delay: the continue button is still dead at
    // 0.45 s and must answer by about 0.65 s after the loss.
    world->StepSeconds(0.45);
    auto* lose = Continue<QR::UI::InGameLosePanel>();
    EXPECT_FALSE(CanTap(lose));
    ASSERT_TRUE(StepUntil([&] { return CanTap(lose); }, 0.2f));
    // A loss stores no progress, so the level played next is still the first one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 0);
    ASSERT_TRUE(lose->Tap());
    ASSERT_TRUE(StepUntil([&] { return Count(E::GoToMainMenu) == 1; }, 2.2f));
    // The first level is not won yet, so the game goes straight back into it.
    ASSERT_TRUE(StepUntil([&] { return Count(E::LevelStart) == 2; }, 15));
    EXPECT_EQ(Top().healthText->text, "3");
}

namespace {

// The level at stored level 4, where the turret booster is open; its first
// wave offers a free meteor with its first sub-wave.
class FieldExtrasSceneTest : public LevelSceneTest {
protected:
    // Played level 5 is stored as level 4. Only the first wave is edited; the other two keep the
    // plain pair of reds.
    FieldExtrasSceneTest()
        : LevelSceneTest(-1, 5, [](QR::Level::LevelData& level) {
              auto& first = level.waves[0].loverWaves[0];
              first.skillActive = true;
              first.skillType = QR::FightSystem::SkillType::MeteorSkill;
              first.skillIsFree = true;
          }) {}

    // Null when no button has this type. Hidden buttons are searched too, so a locked booster is
    // found as well and can be checked for not answering.
    QR::BoosterButton* Booster(QR::FightSystem::BoosterType type) {
        for (auto* b : engine::FindObjectsOfType<QR::BoosterButton>(true))
            if (b->boosterType == type) return b;
        return nullptr;
    }
    // Looks at the button's own `active` field and not at whether its object is shown, so it
    // returns null until a skill has been offered.
    QR::UI::SkillButton* OfferedSkill() {
        for (auto* b : engine::FindObjectsOfType<QR::UI::SkillButton>(true))
            if (b->active) return b;
        return nullptr;
    }
    // Stored level 4 starts in the main menu: play, and continue past an unlock card.
    bool EnterLevel() {
        // False if the menu does not become ready in 15 s or the press is refused, so the caller's
        // ASSERT stops there and not at some later, less telling check.
        if (!StepUntil([&] { return (MenuFixtures::AnswerMenu(), CanTap(Play())); }, 15) || !Play()->Tap()) return false;
        return StepUntil([&] {
            // The unlock panel may or may not come up, so it is pressed inside the polling
            // whenever it can be. Waiting for it first would fail on a level without one.
            if (auto* unlock = Continue<QR::UI::InGameUnlockItemPanel>(); CanTap(unlock)) unlock->Tap();
            return Count(E::LevelStart) == 1;
        }, 15);
    }
    QR::TurretController& Turret() { return *engine::FindObjectOfType<QR::TurretController>(true); }
    int Stock() { return engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"); }
    float TimeScale() const { return engine::Time::timeScale(); }
};

}  // namespace

// No fighter is bought and no red is killed by the test itself, so the two kills at the end can
// only come from the turret and the skill.
TEST_F(FieldExtrasSceneTest, TheTurretAndAMeteorClearAWaveWithoutAFighterOrATowerHit) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_EQ(Stock(), 2) << "two of each booster on a first run";
    auto* turretButton = Booster(QR::FightSystem::BoosterType::TurretBooster)->boosterButton;
    ASSERT_TRUE(turretButton->Tap());
    EXPECT_EQ(Stock(), 1);
    EXPECT_TRUE(Turret().active);
    EXPECT_FALSE(CanTap(Booster(QR::FightSystem::BoosterType::ShieldBooster)->boosterButton)) << "locked until level 6";

    ASSERT_TRUE(StepUntil([&] { return OfferedSkill() != nullptr; }, 3));
    auto* meteor = OfferedSkill();
    auto* characters = QR::FightSystem::CharacterManager::Instance;
    // The skill is held back until both reds are on the field, so that one use can reach the two
    // of them.
    ASSERT_TRUE(StepUntil([&] { return characters->activeEnemyCharacters.size() == 2; }, 10));
    ASSERT_TRUE(meteor->button->Tap());
    ASSERT_TRUE(StepUntil([&] {
        // Meteor objects can sit in a pool while unused, so finding one proves nothing. One that
        // is out of its pool is in use.
        for (auto* m : engine::FindObjectsOfType<QR::Skill::MeteorSkill>(true))
            if (!m->poolElement->IsInPool) return true;
        return false;
    }, 1)) << "the meteors fall";

    ASSERT_TRUE(StepUntil([&] { return Count(E::WaveStoped) == 1; }, 20));
    EXPECT_EQ(Top().healthText->text, "3");
    // Zero spawns and a tower still at 3 show that the wave ended without a fighter and without a
    // red getting through.
    EXPECT_EQ(characters->_playerSpawnCounter, 0);
    EXPECT_EQ(Flow().totalEnemyKillCount, 2);
}

// Two panels are stacked over one pause. The time scale must stay 0 until the purchase, and one
// pause and one resume must be raised in total, not one pair for each panel.
TEST_F(FieldExtrasSceneTest, ABoosterBoughtInTheLevelPausesItOnceAndAShopOverThePanelDoesNotResumeIt) {
    ASSERT_TRUE(EnterLevel());
    // With an empty stock the press opens the buy panel instead of starting the turret. 299 is one
    // gem short: the purchase further down takes 300 and leaves 0.
    engine::PlayerPrefs::SetInt("BoosterAmountTurretBooster", 0);
    engine::PlayerPrefs::SetInt("Currency2", 299);
    auto* turretButton = Booster(QR::FightSystem::BoosterType::TurretBooster)->boosterButton;
    ASSERT_TRUE(turretButton->Tap());
    auto* panel = engine::FindObjectOfType<QR::UI::BoosterBuyPanelWithRewarded>(true);
    ASSERT_TRUE(StepUntil([&] { return CanTap(panel->buyButton); }, 1));
    EXPECT_EQ(TimeScale(), 0);

    // Short of gems: the shop opens over the panel; its close leaves the level paused.
    ASSERT_TRUE(panel->buyButton->Tap());
    auto* shop = engine::FindObjectOfType<QR::UI::MainMenu::ShopPanel>(true);
    ASSERT_TRUE(StepUntil([&] { return CanTap(shop->closeButton); }, 1));
    ASSERT_TRUE(shop->closeButton->Tap());
    // Gives the shop's closing time to finish, so that a resume raised late by it would be caught
    // here.
    world->StepSeconds(0.5);
    EXPECT_EQ(TimeScale(), 0);

    engine::PlayerPrefs::SetInt("Currency2", 300);
    ASSERT_TRUE(panel->buyButton->Tap());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency2"), 0);
    EXPECT_EQ(Stock(), 1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Count(E::OnPause), 1);
    EXPECT_EQ(Count(E::OnResume), 1);
    EXPECT_FALSE(Turret().active) << "bought into the stock, not started";

    // The purchase only added to the stock, so a second press of the same booster button is needed
    // to start the turret.
    world->StepSeconds(0.5);
    ASSERT_TRUE(turretButton->Tap());
    EXPECT_TRUE(Turret().active);
    auto* area = engine::FindObjectOfType<QR::BoosterTimerArea>(true);
    auto* countdown = area->GetBoosterTimerObject(QR::FightSystem::BoosterType::TurretBooster);
    EXPECT_TRUE(countdown->gameObject()->activeInHierarchy());
    // Read in the same step as the press, so the full 30 seconds still show.
    EXPECT_EQ(countdown->timerText->text, "0:30");
}

// The shipped tutorial lists over the same hand-made level: each tutorial at
// the saved level it belongs to, pressed through its stages as a player would.
namespace {

namespace Tut = QR::Tutorial;

// Runs the shipped tutorials over the hand-made level. For a level past the first, the constructor
// has already gone through the main menu and pressed Play, so a test body begins while the level
// scene may still be loading; Tutorial() does the waiting.
class LevelTutorialTest : public LevelSceneTest {
protected:
    // `prefs` are in the store before the game starts, so a derived test can mark unlock cards or
    // earlier tutorials as seen. If the menu does not become ready in 10 s nothing is pressed
    // here, and the test fails later in Tutorial().
    explicit LevelTutorialTest(int playedLevel, std::map<std::string, int> prefs = {})
        : LevelSceneTest(-1, playedLevel, {}, true, std::move(prefs)) {
        // Past the first level the game opens the main menu first, with its popups.
        if (playedLevel > 1 && StepUntil([&] { return (MenuFixtures::AnswerMenu(), CanTap(Play())); }, 10))
            Play()->Tap();
    }
    // The one named `name`, once the level scene is there.
    template <typename T>
    T& Tutorial(const std::string& name) {
        T* tutorial = nullptr;
        auto find = [&] {
            // Matched by name as well as type, because the type alone does not tell which tutorial
            // it is: the turret booster's is an InGameLevel1Tutorial named
            // "InGameTurretBoosterTutorial".
            for (auto* t : engine::FindObjectsOfType<T>(true))
                if (t->tutorialName == name) tutorial = t;
            return tutorial != nullptr;
        };
        StepUntil(find, 15);
        // Throws because gtest's ASSERT macros work only in functions that return void, and this
        // one returns a reference. The exception ends the test before anything uses the missing
        // object.
        if (!tutorial) throw std::runtime_error("no tutorial in the level scene");
        return *tutorial;
    }
    // Gives null for a stage past the end, which CanTap reads as not pressable; a shorter list
    // then fails a check instead of reading out of range.
    static engine::Button* StageButton(Tut::TutorialBase& tutorial, std::size_t stage) {
        return stage < tutorial.tutorialStages.size() ? tutorial.tutorialStages[stage]->completedButton : nullptr;
    }
    // Asks for the whole hierarchy, so a stage that is switched on under a hidden parent counts as
    // not shown.
    static bool StageShown(Tut::TutorialBase& tutorial, std::size_t stage) {
        return stage < tutorial.tutorialStages.size() && tutorial.tutorialStages[stage]->gameObject()->activeInHierarchy();
    }
    int Gold() const { return engine::PlayerPrefs::GetInt("Currency0"); }
    // Dereferences the miners' manager directly, so it needs a loaded level scene.
    std::size_t WorkingMiners() const {
        return engine::FindObjectOfType<QR::Level::PlayerMinersManager>()->activePlayerMinerControllers.size();
    }
    bool SettingsButtonShown() const {
        return engine::FindObjectOfType<QR::UI::InGamePanel>()->settingsButton->activeSelf();
    }
    engine::Button* StoryContinue() { return engine::FindObjectOfType<QR::UI::StoryUI>(true)->continueButton; }
    // Returns the index of the first page switched on, or -1 when there is no story or no page is
    // on. Tests use the index to check the order of the pages.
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

// The first stage buys a miner and starts the level, the second buys a fighter while time stands
// still. Completion is not stored by these presses, so losing the level must bring the whole
// tutorial back in the reloaded scene.
TEST_F(FirstLevelTutorialTest, TeachesTheMinerThenTheCardAndRunsAgainAfterALoss) {
    auto& tutorial = Tutorial<Tut::InGameLevel0Tutorial>("InGameLevel0Tutorial");
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 15));
    EXPECT_EQ(Gold(), 130);
    // The level waits for the player: LevelStart is raised by the first stage's press, not by the
    // scene's loading.
    EXPECT_EQ(Count(E::LevelStart), 0);
    EXPECT_FALSE(SettingsButtonShown());
    EXPECT_FALSE(Card(CharacterType::BlueMelee)->Tap());  // the stage's mask is over the cards

    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    // The miner costs 100, so 130 - 100 leaves 30. One miner is at work and the level has started
    // within the same press.
    EXPECT_EQ(Gold(), 30);
    EXPECT_EQ(WorkingMiners(), 1u);
    EXPECT_EQ(Count(E::LevelStart), 1);
    EXPECT_FALSE(StageShown(tutorial, 0));

    // Not shown at 1.05 s, shown by 1.15 s: the two steps bracket the moment the second stage
    // opens. The gold has gone from 30 to 40 by then, enough for the fighter at 20.
    world->StepSeconds(1.05);
    EXPECT_FALSE(StageShown(tutorial, 1));
    world->StepSeconds(0.1);
    EXPECT_EQ(Gold(), 40);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageShown(tutorial, 1));
    // The time scale is 0 here, yet the stage's button must still become pressable, so its opening
    // may not depend on scaled time.
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 1)); }, 1));
    ASSERT_TRUE(StageButton(tutorial, 1)->Tap());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_EQ(Gold(), 20);
    EXPECT_TRUE(SettingsButtonShown());
    // The loss below depends on this: with no completion stored, the tutorial is due again when
    // the level is reloaded.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("InGameLevel0TutorialCompleted"));

    // Lost: the first level, and its tutorial, start over.
    auto& bus = *MainManager::Instance->eventManager;
    for (int hit = 0; hit < 3; ++hit) bus.InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    auto* lose = Continue<QR::UI::InGameLosePanel>();
    ASSERT_TRUE(StepUntil([&] { return CanTap(lose); }, 1));
    ASSERT_TRUE(lose->Tap());
    ASSERT_TRUE(StepUntil([&] {
        auto* again = engine::FindObjectOfType<Tut::InGameLevel0Tutorial>(true);
        // The reloaded scene has its own tutorial object. The earlier reference is compared by
        // address alone and must not be read any more.
        return again && again != &tutorial && CanTap(StageButton(*again, 0));
    }, 15));
    EXPECT_EQ(Gold(), 130);
    // Still 1: the second attempt has not started, because it waits for the miner stage again just
    // as the first did.
    EXPECT_EQ(Count(E::LevelStart), 1);
}

// Level 5 holds the turret booster's tutorial (on a device past its first run,
// which would hand out the starting boosters).
class BoosterTutorialTest : public LevelTutorialTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // GetParam() is static in gtest and its value is set before the fixture is built, so it can be
    // used here while the bases are still being constructed.
    BoosterTutorialTest()
        : LevelTutorialTest(5, {{"FirstDataSetData", 1}, {"BoosterAmountTurretBooster", GetParam().first}}) {}
};

// The stock is raised to two but not lowered: 0 and 1 become 2, 5 stays 5. The press then takes
// one, leaving 1 or 4.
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
    // Sends the same kind of request a booster button would, past the buttons themselves, so it
    // shows that the request is refused and not merely that a button is covered.
    bus.InvokeEvent(E::BoosterUseRequest, std::make_shared<BoosterArgs>(QR::FightSystem::BoosterType::TurretBooster, false));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"), expected);
    EXPECT_FALSE(StageShown(tutorial, 0));

    // The stage is to open within 1.5 s of the refused request, and it stops time until it is
    // pressed.
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 1.5f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BoosterAmountTurretBooster"), expected - 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(SettingsButtonShown());
    // Stored by the press itself, unlike the first level's tutorial, so losing this level
    // afterwards would not make it due again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("InGameTurretBoosterTutorialCompleted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stocks, BoosterTutorialTest,
                         ::testing::Values(std::pair{0, 2}, std::pair{1, 2}, std::pair{5, 5}));

// Level 12 holds the tank's tutorial; its unlock card was seen before.
class CharacterTutorialTest : public LevelTutorialTest {
protected:
    // The leftover 7 gold shows whether the tutorial sets the balance or adds to it. The test
    // expects 190; adding would give 197.
    CharacterTutorialTest() : LevelTutorialTest(12, {{"UnlockShowedBlueTank", 1}, {"Currency0", 7}}) {}
};

TEST_F(CharacterTutorialTest, LeavesOneHundredAndTwentyGoldAfterThePurchase) {
    auto& tutorial = Tutorial<Tut::InGameUseCharacterTutorial>("InGameTankTutorial");
    ASSERT_TRUE(StepUntil([&] { return CanTap(StageButton(tutorial, 0)); }, 15));
    EXPECT_EQ(Count(E::LevelStart), 1);
    // Written as price plus remainder: the tank costs 70, so the press leaves the 120 of the
    // test's name.
    EXPECT_EQ(Gold(), 70 + 120);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StageButton(tutorial, 0)->Tap());
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(QR::FightSystem::CharacterManager::Instance->_playerSpawnCounter, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("InGameTankTutorialCompleted"), 1);
}

// Level 15 holds the pet's story; the main menu's egg tutorial, due a level
// earlier, is behind the player.
class PetTutorialTest : public LevelTutorialTest {
protected:
    PetTutorialTest()
        : LevelTutorialTest(15, {{"UnlockShowedBlueWizard", 1}, {"MainMenuPetTutorialCompleted", 1}}) {}

    // The story's continue, pressed as soon as it shows.
    void StoryGoOn() {
        // An ASSERT in a helper leaves only the helper. The test goes on, and the failure shows
        // again in the checks that follow.
        ASSERT_TRUE(StepUntil([&] { return CanTap(StoryContinue()); }, 2));
        ASSERT_TRUE(StoryContinue()->Tap());
    }
};

// Runs the story in order: the egg lands, the first page opens, the tower moves aside, the second
// page opens and its continue starts the level. The third page is kept for the win and has to be
// closed before the win panel can be used.
TEST_F(PetTutorialTest, TheEggLandsTheTowerStepsAsideAndTheLastPageComesBeforeTheWinPanel) {
    auto& tutorial = Tutorial<Tut::InGamePetTutorial>("InGamePetTutorial");
    auto* egg = tutorial.petTutorialObjectController;
    ASSERT_TRUE(StepUntil([&] { return egg->gameObject()->activeSelf(); }, 15));
    // The landing is checked at 0.72 s with no page open yet. One second later the first page must
    // be up, so the page follows the landing after a pause.
    world->StepSeconds(0.72);  // landed
    EXPECT_EQ(egg->eggParentTransform->position(), egg->jumpTransform1->position());
    EXPECT_EQ(StoryPageShown(), -1);
    world->StepSeconds(1.0);
    EXPECT_EQ(StoryPageShown(), 0);
    EXPECT_EQ(Count(E::LevelStart), 0);

    auto& tower = Flow()._towerController->transform();
    // A copy, while `tower` is a reference to the live transform. The shift is measured between
    // the two, so this has to be taken before the first continue.
    const auto towerAt = tower.position();
    auto* pet = tutorial.petController;
    EXPECT_FALSE(pet->active);
    StoryGoOn();
    EXPECT_TRUE(pet->active && pet->gameObject()->activeInHierarchy());  // the pet joins the fight
    // By now the tower has moved 20 units to lower x with y unchanged, and the second page is
    // open.
    world->StepSeconds(3.05);
    EXPECT_FLOAT_EQ(tower.position().x, towerAt.x - 20.0f);
    EXPECT_FLOAT_EQ(tower.position().y, towerAt.y);
    EXPECT_EQ(StoryPageShown(), 1);
    StoryGoOn();
    // The level starts on the second continue, so the waves do not run while the egg and the tower
    // are moving.
    EXPECT_EQ(Count(E::LevelStart), 1);
    EXPECT_EQ(WorkingMiners(), 1u);
    EXPECT_TRUE(SettingsButtonShown());

    MainManager::Instance->eventManager->InvokeEvent(E::ForceLevelWin);
    EXPECT_EQ(Count(E::LevelSuccess), 1);
    auto* win = Continue<QR::UI::InGameWinPanel>();
    // Long enough for the win panel to have become usable if the story did not hold it back; the
    // last page is up and the continue button must still refuse.
    world->StepSeconds(1.5);
    EXPECT_EQ(StoryPageShown(), 2);
    EXPECT_FALSE(CanTap(win));
    StoryGoOn();
    ASSERT_TRUE(StepUntil([&] { return CanTap(win); }, 1));
}

// Both opening pages are passed, then the level is lost. The third page belongs to the win, so the
// story must be hidden while the lose panel's button answers within a second.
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

// The main-menu tutorials press the scene's own bar and panels: the shop's one,
// due at stored level 10, opens the shop through the bar and claims its gift.
namespace {

class MainMenuTutorialSceneTest : public LevelSceneTest {
protected:
    MainMenuTutorialSceneTest() : LevelSceneTest(-1, 11, {}, true) {}
};

TEST_F(MainMenuTutorialSceneTest, TheShopTutorialOpensTheShopAndClaimsItsGiftThroughTheRealPanels) {
    QR::Tutorial::MainMenuShopTutorial* tutorial = nullptr;
    // Searches afresh at each check and takes the tutorial only once its first button can be
    // pressed, which also covers the time before the menu scene exists.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (auto* t : engine::FindObjectsOfType<QR::Tutorial::MainMenuShopTutorial>(true))
                if (CanTap(t->tutorialStages.at(0)->completedButton)) tutorial = t;
            return tutorial != nullptr;
        },
        10));
    // Reads the stage when called, through `tutorial` by reference, so it may be used only after
    // the wait above has found it. `at` throws on a missing stage.
    auto stage = [&](std::size_t i) { return tutorial->tutorialStages.at(i)->completedButton; };
    auto* shop = engine::FindObjectOfType<QR::UI::MainMenu::ShopPanel>(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    // The menu's queue stays open while the tutorial waits, and must end once, after the gift is
    // claimed.
    EXPECT_EQ(Count(E::MainMenuQueueEnded), 0);
    const int purple = engine::PlayerPrefs::GetInt("Currency2");

    ASSERT_TRUE(stage(0)->Tap());
    ASSERT_TRUE(StepUntil([&] { return CanTap(stage(1)); }, 2));
    EXPECT_TRUE(shop->gameObject()->activeSelf());  // the bar's shop button opened it
    ASSERT_TRUE(stage(1)->Tap());
    // The condition is never true, so this simply runs 30 steps for the gift to be paid out.
    StepUntil([] { return false; }, 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency2"), purple + QR::UI::ShopDailyFreeItem::kGiftGems);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MainMenuShopTutorialCompleted"), 1);
    EXPECT_EQ(Count(E::MainMenuQueueEnded), 1);
}

}  // namespace

// The other main-menu tutorials, each at the saved level it belongs to and over
// the scene's own bar and panels: a balance topped up (or a flag set) by the
// first stage, each press doing what its highlighted control does, completion
// stored by its listed press, and only the last press ending the queue.
namespace {

namespace MM = QR::UI::MainMenu;

// A missing panel counts as not shown, so the stage conditions can be checked before the menu has
// been built.
template <typename Panel>
bool Shown() {
    auto* panel = engine::FindObjectOfType<Panel>(true);
    return panel && panel->gameObject()->activeInHierarchy();
}
int Pref(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0); }

// One press in a tutorial of the table. The test checks `done` after the press and, where `goOn`
// is set, that the next stage stays shut until `goOn` has done the player's part.
struct MenuStage {
    const char* what;
    // True once the press has done its work; gets the first stage's reading.
    std::function<bool(int firstReading)> done;
    // What the player must do before the next stage opens (none: nothing).
    std::function<bool()> goOn;
};

// One row of the table. A null `firstKey` means that nothing is read at the first stage, and the
// stages then get 0 as their reading. `completedBy` counts from zero.
struct MenuTutorialCase {
    const char* name;
    int playedLevel;  // one more than the saved level
    std::map<std::string, int> prefs;
    const char* firstKey;  // read once the first stage shows
    int firstValue;
    std::vector<MenuStage> stages;
    std::size_t completedBy;  // the press that stores completion
};

class MainMenuTutorialTableTest : public LevelSceneTest, public ::testing::WithParamInterface<MenuTutorialCase> {
protected:
    MainMenuTutorialTableTest() : LevelSceneTest(-1, GetParam().playedLevel, {}, true, GetParam().prefs) {}
};

// gtest finds this by argument-dependent lookup and uses it in its messages; without it the row
// would be printed as raw bytes.
void PrintTo(const MenuTutorialCase& c, std::ostream* os) { *os << c.name; }

// The hero tutorial appears twice and gtest needs unique names, so the value of the first
// preference in key order is appended: the rows end in 10 and 80. A row without preferences ends
// in 0.
std::string CaseName(const ::testing::TestParamInfo<MenuTutorialCase>& info) {
    return info.param.name + std::to_string(info.param.prefs.empty() ? 0 : info.param.prefs.begin()->second);
}

// Searches by the base type, so one helper serves every menu tutorial. Null until the menu scene
// holds one of that name.
QR::Tutorial::TutorialBase* MenuTutorial(const std::string& name) {
    for (auto* t : engine::FindObjectsOfType<QR::Tutorial::TutorialBase>(true))
        if (t->tutorialName == name) return t;
    return nullptr;
}
engine::Button* MenuStageButton(QR::Tutorial::TutorialBase* tutorial, std::size_t stage) {
    return tutorial && stage < tutorial->tutorialStages.size() ? tutorial->tutorialStages[stage]->completedButton : nullptr;
}

// Has no null check, so it may be used only while the main menu is loaded.
QR::UI::OnBoardingUI* EggPopup() { return engine::FindObjectOfType<MM::MainMenuPetPanel>(true)->petOnBoardingUI; }
// The lambdas in the table below are not members of the fixture, so they need this free version.
// Inside the tests the fixture's own CanTap hides it.
bool CanTap(engine::Button* button) { return button && button->CanTap(); }

// The three shared stages must stay above the table: it copies them, and objects in one source
// file are initialised in the order they are defined.
const MenuStage kHeroesOpen{"the heroes panel opens", [](int) { return Shown<MM::MainMenuDeckPanel>(); }, {}};
// Compares with the balance read at the first stage instead of a fixed price, so the row holds for
// 75 gems as well as for 80.
const MenuStage kHeroBought{"the hero's upgrade is paid in green gems",
                            [](int gems) { return Pref("Currency1") < gems; }, {}};
// Both halves are needed: the main panel has to be up and the heroes panel gone, so a panel left
// open over the home screen does not pass.
const MenuStage kBackHome{"home again",
                          [](int) { return Shown<MM::MainMenuMainPanel>() && !Shown<MM::MainMenuDeckPanel>(); }, {}};

// The balances sit on both sides of the top-up limits: 10 green gems are raised to 75 while 80
// stay as they are, 64 purple become 65, and 99 green become 100. In the pet's row completion is
// stored at press 1 although press 2 still follows.
const MenuTutorialCase kMenuTutorials[] = {
    {"MainMenuHeroUpgradeTutorial", 4, {{"Currency1", 10}}, "Currency1", 75, {kHeroesOpen, kHeroBought, kBackHome}, 1},
    {"MainMenuHeroUpgradeTutorial", 4, {{"Currency1", 80}}, "Currency1", 80, {kHeroesOpen, kHeroBought, kBackHome}, 1},
    {"MainMenuTowerAfterLossTutorial", 9, {{"LoseStreaks", 1}}, "TowerTabUnlock", 1,
     {kHeroesOpen,
      {"the towers tab opens",
       [](int) {
           // The last selected tab may still be null when the panel has just opened, so it is
           // tested before its field is read.
           auto* tabs = engine::FindObjectOfType<MM::MainMenuDeckPanel>(true)->tabPanelController;
           return tabs->LastSelectedTab() && tabs->LastSelectedTab()->tabPanel == MM::TabPanels::Towers;
       },
       {}},
      {"the first tower upgrade", [](int) { return Pref("TotalTowerLevel") == 1; }, {}}},
     2},
    {"MainMenuPetTutorial", 15, {{"Currency2", 64}}, "Currency2", 65,
     {{"the pet panel opens", [](int) { return Shown<MM::MainMenuPetPanel>(); }, {}},
      {"the egg is taken without payment and its popup opens",
       [](int purple) {
           // The balance must equal the first reading exactly, which shows that the egg was free;
           // the next stage then expects it to fall.
           return Pref("Pet1Purchased") == 1 && Pref("Currency2") == purple && EggPopup()->gameObject()->activeInHierarchy();
       },
       [] {
           // The queue's daily reward came up over it when the first panel closed: answered first.
           auto* daily = engine::FindObjectOfType<MM::MainMenuDailyPanel>(false);
           // Answers the daily panel by claiming, or by closing it if there is nothing to claim.
           // It returns false after acting, so the popup underneath is tried at a later step, once
           // the panel has had time to go.
           if (daily && (MenuFixtures::TapIfShown(daily->claimButton) || MenuFixtures::ClosePopup<MM::MainMenuDailyPanel>()))
               return false;
           // True only when the popup's continue was really pressed, which ends the wait after a
           // single press.
           return CanTap(EggPopup()->continueButton) && EggPopup()->continueButton->Tap();
       }},
      {"one paid crack", [](int purple) { return Pref("Pet1CrackCount") == 1 && Pref("Currency2") < purple; }, {}}},
     1},
    {"MainMenuStatsTutorial", 13, {{"Currency1", 99}}, "Currency1", 100,
     {{"the stats panel opens", [](int) { return Shown<MM::MainMenuStatsPanel>(); }, {}},
      {"the stat is paid in green gems", [](int gems) { return Pref("Currency1") < gems; }, {}}},
     1},
    {"MainMenuDailyTutorial", 8, {}, nullptr, 0,
     {{"the daily panel opens", [](int) { return Shown<MM::MainMenuDailyPanel>(); }, {}},
      {"today's reward is claimed", [](int) { return Pref("DailyClaimedCount") == 1; }, {}}},
     1},
};

// Walks a row press by press. Around each one it checks that completion is not stored early, that
// the queue ends on the last press alone and that the press had its effect within a second.
TEST_P(MainMenuTutorialTableTest, LeadsThroughItsPanelsCompletesAtItsPressAndEndsTheQueueOnce) {
    const auto& c = GetParam();
    QR::Tutorial::TutorialBase* tutorial = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (tutorial = MenuTutorial(c.name)) && CanTap(MenuStageButton(tutorial, 0)); }, 10));
    // Read only after the first stage is ready, because the top-up or the flag comes with that
    // stage; an earlier reading would give the starting value.
    const int first = c.firstKey ? Pref(c.firstKey) : 0;
    if (c.firstKey) {
        EXPECT_EQ(first, c.firstValue) << c.firstKey;
    }
    const auto completed = [&] { return Pref(std::string(c.name) + "Completed") == 1; };
    for (std::size_t i = 0; i < c.stages.size(); ++i) {
        const MenuStage& stage = c.stages[i];
        SCOPED_TRACE(stage.what);
        auto* button = MenuStageButton(tutorial, i);
        ASSERT_TRUE(StepUntil([&] { return CanTap(button); }, 2));
        // Checked before the press, so completion must show from the press after `completedBy` on.
        // With completedBy 1, presses 0 and 1 see it unset and press 2 sees it set.
        EXPECT_EQ(completed(), i > c.completedBy);
        const int ends = Count(E::MainMenuQueueEnded);
        ASSERT_TRUE(button->Tap());
        // Compared right after the tap, before any step, so the end of the queue must be raised by
        // the press itself and not by something later.
        EXPECT_EQ(Count(E::MainMenuQueueEnded) - ends, i + 1 == c.stages.size() ? 1 : 0);
        EXPECT_TRUE(StepUntil([&] { return stage.done(first); }, 1));
        if (stage.goOn) {
            // A whole second passes first, to show that the next stage does not open by itself
            // while the player still has a popup to answer.
            world->StepSeconds(1.0);
            EXPECT_FALSE(CanTap(MenuStageButton(tutorial, i + 1))) << "the next stage waits for the player";
            ASSERT_TRUE(StepUntil(stage.goOn, 2));
        }
    }
    // Another second after the last press shows that the queue's end is not raised a second time
    // by something delayed.
    const int ends = Count(E::MainMenuQueueEnded);
    world->StepSeconds(1.0);
    EXPECT_TRUE(completed());
    EXPECT_EQ(Count(E::MainMenuQueueEnded), ends);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MainMenuTutorialTableTest, ::testing::ValuesIn(kMenuTutorials), CaseName);

// The hero tutorial at saved level 3: for 0.75 s after the purchase the bar
// ignores taps, then its last stage opens.
class HeroTutorialSceneTest : public LevelSceneTest {
protected:
    HeroTutorialSceneTest() : LevelSceneTest(-1, 4, {}, true) {}
};

// Checks on both sides of the 0.75 s: at 0.7 s the bar refuses a tap and the last stage is hidden,
// at 0.8 s both are back.
TEST_F(HeroTutorialSceneTest, TheBarIgnoresTapsForThreeQuartersOfASecondAfterThePurchase) {
    QR::Tutorial::TutorialBase* tutorial = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] { return (tutorial = MenuTutorial("MainMenuHeroUpgradeTutorial")) && CanTap(MenuStageButton(tutorial, 0)); },
        10));
    ASSERT_TRUE(MenuStageButton(tutorial, 0)->Tap());
    ASSERT_TRUE(StepUntil([&] { return CanTap(MenuStageButton(tutorial, 1)); }, 2));
    auto* bar = engine::FindObjectOfType<MM::MmNavBar>(true);
    ASSERT_TRUE(MenuStageButton(tutorial, 1)->Tap());
    world->StepSeconds(0.7);
    EXPECT_FALSE(bar->canvasGroup->interactable);
    // Tap() must report failure, which shows that the closed canvas group really stops the press
    // and is not just a flag.
    EXPECT_FALSE(bar->shopButtonController->button->Tap());
    EXPECT_FALSE(MenuStageButton(tutorial, 2)->gameObject()->activeInHierarchy());
    world->StepSeconds(0.1);
    EXPECT_TRUE(bar->canvasGroup->interactable);
    EXPECT_TRUE(MenuStageButton(tutorial, 2)->gameObject()->activeInHierarchy());
}

// A tutorial whose feature is not there at its level is passed over: no daily
// reward due, no free shop item ready, no lost level for the tower's (whose
// twin for a won level runs instead).
struct MenuSkipCase {
    const char* what;
    int playedLevel;
    std::map<std::string, int> prefs;
    const char* timerRunning;  // a timer key set to end in an hour, or none
    const char* skipped;
    const char* instead;  // the tutorial that runs instead, or none
};

class MainMenuTutorialSkipTest : public LevelSceneTest, public ::testing::WithParamInterface<MenuSkipCase> {
protected:
    MainMenuTutorialSkipTest() : LevelSceneTest(-1, GetParam().playedLevel, {}, true, GetParam().prefs) {}
};

TEST_P(MainMenuTutorialSkipTest, IsPassedOverForTheVisit) {
    const auto& c = GetParam();
    // Stored after the game was started but before the first step here, so the timer is already
    // running when the main menu comes up.
    if (c.timerRunning) DailyTimerUtil::SaveTargetAfterMinutes(c.timerRunning, 60);
    ASSERT_TRUE(StepUntil([] { return Shown<MM::MainMenuMainPanel>(); }, 10));
    // Returns a condition for StepUntil. The name is captured by value because the returned lambda
    // outlives this call; a null name gives false.
    const auto shown = [](const char* name) {
        return [name] { return name && CanTap(MenuStageButton(MenuTutorial(name), 0)); };
    };
    // Here running out of time is the pass: for three seconds the tutorial must not offer its
    // first stage.
    EXPECT_FALSE(StepUntil(shown(c.skipped), 3));
    // Being passed over must not be stored as completion.
    EXPECT_EQ(Pref(std::string(c.skipped) + "Completed"), 0);
    if (c.instead) {
        // Checked at once, without more steps: the replacing tutorial must already have opened
        // during the three seconds above.
        EXPECT_TRUE(shown(c.instead)());
    }
}

// The rows end in their `what` text as test names, so each has to be unique and made of letters
// and digits. The first two hold a feature back with a running timer, the third with a loss count
// of 0.
INSTANTIATE_TEST_SUITE_P(
    Shipped, MainMenuTutorialSkipTest,
    ::testing::Values(MenuSkipCase{"DailyNotDue", 8, {}, "DailyRewardTimer", "MainMenuDailyTutorial", nullptr},
                      MenuSkipCase{"GiftNotReady", 11, {}, "ShopDailyRewardTimer", "MainMenuShopTutorial", nullptr},
                      MenuSkipCase{"NoLoss", 9, {{"LoseStreaks", 0}}, nullptr, "MainMenuTowerAfterLossTutorial",
                                   "MainMenuTowerTutorial"}),
    [](const ::testing::TestParamInfo<MenuSkipCase>& info) { return std::string(info.param.what); });

}  // namespace
