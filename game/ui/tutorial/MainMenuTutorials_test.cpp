/*
 * Runs each main-menu tutorial kind through the overlay and its manager, with the panels replaced
 * by lambdas that append a name to `ran`. Build puts one tutorial into a new overlay,
 * CheckTutorial decides whether it starts, and the first test then waits for each stage's button,
 * taps it and compares the recorded order. Preferences, the event record and the world's clock are
 * shared by the cases of a test, so the loops reset what a case depends on and destroy its root
 * before the next Build.
 */
#include "game/ui/tutorial/MainMenuTutorials.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"
#include "game/ui/tutorial/MainMenuTutorialPrefabs.h"

using namespace Game::Scripts::QuarryRaiders;
using namespace Game::Scripts::QuarryRaiders::Tutorial;
using FightSystem::OnBoardingType;
using Game::Scripts::SDK::Localization::fixtures::LocalizedWorld;

namespace {

constexpr int kLevel = 6;

// The main menu's overlay with one tutorial of the kind under test, due at the
// saved level; the panels' actions only record that they ran.
class MainMenuTutorialsTest : public ::testing::Test {
protected:
    // The onboarding container starts out empty here; Build fills in its one row, so a test must
    // call Build before it asks the manager for a tutorial.
    MainMenuTutorialsTest() {
        auto* data = w.t.Make<DataManager>("Data");
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        w.t.registry->dataManager = data;
        w.t.registry->dynamicDifficultyController = w.t.Make<Data::DynamicDifficultyController>("Difficulty");
        engine::PlayerPrefs::SetInt("Level", kLevel);
        queueEnded = w.t.Record(EventTypes::MainMenuQueueEnded);

        // `name` is captured as a bare pointer, which holds because the callers below pass string
        // literals.
        auto record = [this](const char* name) {
            return [this, name] { ran.push_back(name); };
        };
        auto a = std::make_shared<MainMenuTutorialActions>();
        a->navHeroes = record("navHeroes");
        a->navHome = record("navHome");
        a->navPet = record("navPet");
        a->navShop = record("navShop");
        a->navStats = record("navStats");
        // The time is stored with each switch so that the gap between off and on can be measured,
        // not just the order.
        a->setNavBarInteractable = [this](bool on) {
            ran.push_back(on ? "navOn" : "navOff");
            navTimes.push_back(engine::Time::time());
        };
        a->heroPurchase = record("heroPurchase");
        a->openTowersTab = record("openTowersTab");
        a->towerUpgrade = record("towerUpgrade");
        // The continuation is kept, not run, so the test decides when the egg's popup counts as
        // closed.
        a->purchaseEgg = [this](std::function<void()> onContinue) {
            ran.push_back("purchaseEgg");
            eggContinue = std::move(onContinue);
        };
        a->crackEgg = record("crackEgg");
        a->claimShopGift = record("claimShopGift");
        a->buyTutorialStat = record("buyTutorialStat");
        a->openDaily = record("openDaily");
        a->claimDaily = record("claimDaily");
        a->confetti = record("confetti");
        // `actions` points to a const object, so it is filled through `a` first and handed over
        // when complete.
        actions = a;
    }

    // One tutorial of `kind` with `stages` stages, due now.
    MainMenuTutorial& Build(TutorialKind kind, int stages, bool checkLose = true) {
        // The table and the tutorial's row use the same step whatever the kind, so the lookup
        // yields level 6 and matches the saved level. A tutorial that does not start was therefore
        // held back by something other than its level.
        w.t.registry->dataManager->onBoardingDataContainer->onBoardingData = {{kLevel, OnBoardingType::ShopTutorial}};
        TutorialContent content;
        TutorialRow row;
        row.kind = kind;
        row.tutorialName = "Menu" + base::EnumName(kind);
        row.onBoardingType = OnBoardingType::ShopTutorial;
        row.checkLose = checkLose;
        // The stages keep their default layouts, since the tests look at buttons and order, not at
        // text or placement.
        row.stages.resize(static_cast<std::size_t>(stages));
        content.mainMenu.push_back(row);
        // `root` and `manager` are overwritten by each call, so a caller that builds again must
        // destroy the previous root first.
        root = engine::GameObject::Create("MainMenu");
        auto overlay = BuildMainMenuTutorialOverlay(&root->transform());
        manager = overlay.manager;
        manager->Initialize();
        BuildMainMenuTutorials(overlay, content, actions);
        // The cast relies on the list holding main-menu tutorials alone, and at(0) throws if none
        // was built.
        return *static_cast<MainMenuTutorial*>(manager->tutorials.at(0));
    }
    bool Completed(const MainMenuTutorial& t) const { return engine::PlayerPrefs::GetInt(t.tutorialName + "Completed") == 1; }
    engine::Button* Stage(MainMenuTutorial& t, int i) { return t.tutorialStages.at(static_cast<std::size_t>(i))->completedButton; }
    // A stage becomes tappable some time after the press before it, so the world has to be
    // advanced; false means the limit of 120 came first.
    bool StepUntilTappable(engine::Button* b) {
        return w.t.world->StepUntil([b] { return b->CanTap(); }, 120);
    }

    // Declared first, so the world is set up before the other members and outlives them.
    LocalizedWorld w;
    std::shared_ptr<const MainMenuTutorialActions> actions;
    engine::GameObject* root = nullptr;
    MainMenuTutorialManager* manager = nullptr;
    std::vector<std::string> ran;
    std::vector<float> navTimes;
    std::function<void()> eggContinue;
    std::shared_ptr<std::vector<float>> queueEnded;
};

// Each case is one whole run from CheckTutorial to the last press. Balances are checked at the
// start, the completion flag before each press, and the actions and the queue's end after the last
// one.
TEST_F(MainMenuTutorialsTest, EachTutorialTopsUpPressesItsPanelsCompletesAtItsStepAndEndsTheQueueOnce) {
    struct Case {
        TutorialKind kind;
        int stages;
        int green, purple;            // before the start
        int greenAfter, purpleAfter;  // at the first stage
        int completedAfterPress;      // the press after which completion is stored
        std::vector<std::string> ran;
    };
    // The 10, 74 and 80 green cases pin the top-up as a minimum: 10 and 74 both become 75, while
    // 80 stays 80. The purple pair 64 and 65 and the second green pair 99 and 100 test the same
    // edge for the other tutorials.
    const Case cases[] = {
        {TutorialKind::MainMenuLevel1Tutorial, 3, 10, 0, 75, 0, 1,
         {"navHeroes", "navOff", "heroPurchase", "confetti", "navOn", "navHome"}},
        {TutorialKind::MainMenuLevel1Tutorial, 3, 80, 0, 80, 0, 1,
         {"navHeroes", "navOff", "heroPurchase", "confetti", "navOn", "navHome"}},
        {TutorialKind::MainMenuLevel1Tutorial, 3, 74, 0, 75, 0, 1,
         {"navHeroes", "navOff", "heroPurchase", "confetti", "navOn", "navHome"}},
        {TutorialKind::MainMenuLevel4UpgradeTutorial, 3, 0, 0, 0, 0, 2,
         {"navHeroes", "openTowersTab", "towerUpgrade", "confetti"}},
        {TutorialKind::MainMenuPetTutorial, 3, 0, 64, 0, 65, 1, {"navPet", "purchaseEgg", "crackEgg", "confetti"}},
        {TutorialKind::MainMenuPetTutorial, 3, 0, 65, 0, 65, 1, {"navPet", "purchaseEgg", "crackEgg", "confetti"}},
        {TutorialKind::MainMenuShopTutorial, 2, 0, 0, 0, 0, 1, {"navShop", "claimShopGift"}},
        {TutorialKind::MainMenuStatsTutorial, 2, 99, 0, 100, 0, 1, {"navStats", "buyTutorialStat"}},
        {TutorialKind::MainMenuStatsTutorial, 2, 100, 0, 100, 0, 1, {"navStats", "buyTutorialStat"}},
        {TutorialKind::MainMenuDailyTutorial, 2, 0, 0, 0, 0, 1, {"openDaily", "claimDaily"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(base::EnumName(c.kind) + " green " + std::to_string(c.green) + " purple " + std::to_string(c.purple));
        engine::PlayerPrefs::SetInt("Currency1", c.green);
        engine::PlayerPrefs::SetInt("Currency2", c.purple);
        w.t.registry->dynamicDifficultyController->activeLoseStreaks = 1;  // the tower tutorial comes after a loss
        // These records belong to the fixture, not to the case, so entries left from the previous
        // run would break the comparisons below.
        ran.clear();
        navTimes.clear();
        queueEnded->clear();
        auto& tutorial = Build(c.kind, c.stages);

        // The balances are read without stepping the world, so the top-up has to happen within
        // CheckTutorial itself.
        ASSERT_TRUE(manager->CheckTutorial());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency1"), c.greenAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency2"), c.purpleAfter);
        for (int stage = 0; stage < c.stages; ++stage) {
            if (stage == 2 && c.kind == TutorialKind::MainMenuPetTutorial) {
                // The egg's popup must be continued before the crack stage opens.
                w.t.world->StepSeconds(1.0);
                EXPECT_FALSE(Stage(tutorial, 2)->CanTap());
                // Asserted first because calling an empty std::function throws.
                ASSERT_TRUE(eggContinue);
                eggContinue();
            }
            ASSERT_TRUE(StepUntilTappable(Stage(tutorial, stage))) << "stage " << stage;
            // With completedAfterPress 1 and three stages, the flag must be off before presses 0
            // and 1 and on before press 2. With 2 it is off before all three, and the check after
            // the loop covers the rest.
            EXPECT_EQ(Completed(tutorial), stage > c.completedAfterPress) << "before press " << stage;
            EXPECT_TRUE(queueEnded->empty());
            ASSERT_TRUE(Stage(tutorial, stage)->Tap());
        }
        // Gives delayed steps time to finish; a second end of the queue within this time would
        // also show in the count.
        w.t.world->StepSeconds(1.0);
        EXPECT_TRUE(Completed(tutorial));
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(queueEnded->size(), 1u);
        if (c.kind == TutorialKind::MainMenuLevel1Tutorial) {
            ASSERT_EQ(navTimes.size(), 2u);
            // The bar has to stay off for 0.75 s. The tolerance is one and a half steps of 1/60 s,
            // so 0.725 to 0.775 s passes.
            EXPECT_NEAR(navTimes[1] - navTimes[0], 0.75f, 1.5f / 60);
        }
        engine::Destroy(root);
        // Cases of one kind share a tutorial name, so a flag left behind would make CompletedCheck
        // skip the next case.
        engine::PlayerPrefs::DeleteKey(tutorial.tutorialName + "Completed");
        w.t.world->StepSeconds(0.1);
    }
}

// The level matches in each case, so the result depends on the feature alone. Each kind appears
// once ready and once not, which shows that the refusal comes from the arranged condition.
TEST_F(MainMenuTutorialsTest, ATutorialWhoseFeatureIsNotReadyIsSkipped) {
    struct Case {
        const char* name;
        TutorialKind kind;
        std::function<void()> arrange;
        bool starts;
    };
    // Returns a function so that the streak is set when its case runs; setting it while the table
    // is built would leave the last value for all cases.
    auto streak = [this](int n) {
        return [this, n] { w.t.registry->dynamicDifficultyController->activeLoseStreaks = n; };
    };
    const Case cases[] = {
        {"daily due", TutorialKind::MainMenuDailyTutorial, [] {}, true},
        {"daily not due", TutorialKind::MainMenuDailyTutorial,
         [] { DailyTimerUtil::SaveTargetAfterMinutes("DailyRewardTimer", 60); }, false},
        {"gift ready", TutorialKind::MainMenuShopTutorial, [] {}, true},
        {"gift not ready", TutorialKind::MainMenuShopTutorial,
         [] { DailyTimerUtil::SaveTargetAfterMinutes("ShopDailyRewardTimer", 60); }, false},
        {"tower after a loss", TutorialKind::MainMenuLevel4UpgradeTutorial, streak(1), true},
        {"tower after a win", TutorialKind::MainMenuLevel4UpgradeTutorial, streak(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe comes before arrange, which may save a timer that the wipe would delete. It
        // also removes the saved level, so that is written again.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("Level", kLevel);
        c.arrange();
        // Three stages are enough for any kind here, as the test stops at the start and presses
        // nothing.
        Build(c.kind, 3);
        EXPECT_EQ(manager->CheckTutorial(), c.starts);
        engine::Destroy(root);
        w.t.world->StepSeconds(0.1);
    }
}

// A streak of 0 blocks this tutorial in the test above; with checkLose false it starts. The unlock
// is read right after CheckTutorial, so it must not wait for a press.
TEST_F(MainMenuTutorialsTest, TheTowerTabIsUnlockedFromTheFirstStageAndWithoutLossCheckTheTutorialAlwaysRuns) {
    w.t.registry->dynamicDifficultyController->activeLoseStreaks = 0;
    Build(TutorialKind::MainMenuLevel4UpgradeTutorial, 3, false);
    ASSERT_TRUE(manager->CheckTutorial());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TowerTabUnlock"), 1);
}

}  // namespace
