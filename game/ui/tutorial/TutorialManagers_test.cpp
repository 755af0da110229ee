/*
 * Checks which tutorial a scene's manager starts and how a started one moves through its stages,
 * using a scripted two-stage tutorial in place of the real ones. The fixture builds a level panel
 * and both managers' overlays in one simulated world; a test then sets the saved level, adds
 * tutorials in priority order, calls CheckTutorial and taps the stage buttons. The saved level and
 * the completion flags both live in PlayerPrefs, so a test that starts over clears them and has to
 * set the level again. Delays and fades advance through Step, which is why expectations are placed
 * just before or after a known moment.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/DataManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"
#include "game/ui/tutorial/TutorialBase.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

using namespace Game::Scripts::QuarryRaiders;
using namespace Game::Scripts::QuarryRaiders::Tutorial;
using FightSystem::OnBoardingType;
using Game::Scripts::SDK::Localization::fixtures::LocalizedWorld;

namespace {

// Two stages: the first press opens the second 0.5 s later, the second completes.
class TestTutorial : public TutorialBase {
public:
    // Has to be set before TutorialStart or Press runs, since both dereference it; Add does so.
    TutorialManagerBase* manager = nullptr;
    int started = 0;
    int targetUpdates = 0;
    bool otherCompleted = false;
    std::vector<int> presses;

    // Deactivates both stages before opening stage 0, so that a restart cannot leave a later stage
    // showing. The callback given to OpenStage carries the stage's index, which is how Press knows
    // whether to go on or to finish.
    void TutorialStart() override {
        ++started;
        DeactivateStages();
        OpenStage(*manager, 0, [this] { Press(0); });
    }
    void UpdateTargetLevel() override { ++targetUpdates; }
    // Stands for a tutorial's own "already done" condition. When true it rules the tutorial out
    // even if reUseAble is set.
    bool CheckOtherCompleted() override { return otherCompleted; }

    // Closes the stage before anything else, so its mask is gone and its button unbound during the
    // wait for the next one. Stage 0 then schedules stage 1, and stage 1 writes the completion
    // flag.
    void Press(int stage) {
        CloseStage(*manager, stage, hideOnPress);
        presses.push_back(stage);
        if (stage == 0)
            After(0.5f, [this] { OpenStage(*manager, 1, [this] { Press(1); }); });
        else
            SetCompleted();
    }
    bool hideOnPress = false;
};

class TutorialManagersTest : public ::testing::Test {
protected:
    // Both localization keys match the ones Add gives its stages. Level 0 has one onboarding row
    // and level 3 has two, so at level 3 the order of the manager's list decides, while levels
    // such as 2 and 4 have nothing due.
    TutorialManagersTest() : w({{"TutorialStep0", "Tap the miner"}, {"TutorialStep1", "Buy a fighter"}}) {
        auto* data = w.t.Make<DataManager>("Data");
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        data->onBoardingDataContainer->onBoardingData = {{0, OnBoardingType::MinerAndCardPurchase},
                                                          {3, OnBoardingType::UpgradeDeckTutorial},
                                                          {3, OnBoardingType::ShopTutorial}};
        w.t.registry->dataManager = data;
        engine::Instantiate([&](engine::GameObject& root) {
            root.name = "Scene";
            auto* panelObject = engine::GameObject::Create("InGamePanel", &root.transform());
            panel = panelObject->AddComponent<UI::InGamePanel>();
            panel->settingsButton = engine::GameObject::Create("SettingsButton", &panelObject->transform());
            // Built after the panel, because a stage's mask covers what comes before it under the
            // same root; a button inside the panel is therefore blocked while a stage is shown.
            auto inGame = BuildInGameTutorialOverlay(&root.transform());
            inGameManager = inGame.manager;
            inGameManager->inGamePanel = panel;
            inGameTutorials = inGame.tutorials;
            auto menu = BuildMainMenuTutorialOverlay(&root.transform());
            menuManager = menu.manager;
            menuTutorials = menu.tutorials;
        });
        // The panel and its settings button must already be assigned here, because Initialize
        // hides that button.
        inGameManager->Initialize();
        menuManager->Initialize();
    }

    // Builds an inactive two-stage tutorial under `holder` and appends it to the manager's list,
    // so the order of the calls is the priority order. The name also forms the completion key:
    // "FirstLevel" is saved as "FirstLevelCompleted".
    TestTutorial* Add(TutorialManagerBase& manager, engine::Transform* holder, OnBoardingType type,
                      const std::string& name) {
        auto* tutorial = engine::GameObject::Create(name, holder)->AddComponent<TestTutorial>();
        tutorial->manager = &manager;
        tutorial->onBoardingType = type;
        tutorial->tutorialName = name;
        for (int i = 0; i < 2; ++i) {
            // Shifts each x by the stage index so the stages can be told apart: the speaker is at
            // (1, 2, 0) for stage 0 and at (2, 2, 0) for stage 1.
            StageLayout layout{"TutorialStep" + std::to_string(i), {1.0f + i, 2, 0}, {3.0f + i, 4, 0}, {5.0f + i, 6, 0}};
            tutorial->tutorialStages.push_back(
                BuildTutorialStage(&tutorial->transform(), "Stage" + std::to_string(i), layout));
        }
        tutorial->gameObject()->SetActive(false);
        manager.tutorials.push_back(tutorial);
        return tutorial;
    }
    TestTutorial* AddMenu(OnBoardingType type, const std::string& name) { return Add(*menuManager, menuTutorials, type, name); }
    TestTutorial* AddInGame(OnBoardingType type, const std::string& name) {
        return Add(*inGameManager, inGameTutorials, type, name);
    }

    static void SetLevel(int level) { engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level); }
    static void MarkCompleted(const std::string& name) { engine::PlayerPrefs::SetInt(name + "Completed", 1); }
    engine::Button& Button(TestTutorial& t, int stage) { return *t.tutorialStages[static_cast<std::size_t>(stage)]->completedButton; }
    void Step(double seconds) { w.t.world->StepSeconds(seconds); }

    LocalizedWorld w;
    UI::InGamePanel* panel = nullptr;
    InGameTutorialManager* inGameManager = nullptr;
    MainMenuTutorialManager* menuManager = nullptr;
    engine::Transform* inGameTutorials = nullptr;
    engine::Transform* menuTutorials = nullptr;
};

TEST_F(TutorialManagersTest, TheFirstDueUncompletedTutorialStartsAndNoOther) {
    struct Case {
        const char* name;
        int level;
        bool firstCompleted;
        bool firstReUsable;
        bool firstOtherCompleted;
        int expectFirst, expectSecond;
    };
    // The re-usable flag overrides only the saved completion. With the first tutorial's own
    // condition true, the fifth row still expects the second tutorial.
    const Case cases[] = {
        {"both due: the first in list order", 3, false, false, false, 1, 0},
        {"first completed: the second", 3, true, false, false, 0, 1},
        {"first completed but re-usable: the first again", 3, true, true, false, 1, 0},
        {"first's own condition says done: the second", 3, false, false, true, 0, 1},
        {"re-usable but its own condition says done: the second", 3, false, true, true, 0, 1},
        {"another level: none", 4, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list and empty preferences, or a completion saved for one
        // row would decide the next. The level is set after DeleteAll because that call erases it
        // too.
        for (auto* t : menuManager->tutorials) engine::Destroy(t->gameObject());
        menuManager->tutorials.clear();
        engine::PlayerPrefs::DeleteAll();
        SetLevel(c.level);
        auto* first = AddMenu(OnBoardingType::UpgradeDeckTutorial, "HeroTutorial");
        auto* second = AddMenu(OnBoardingType::ShopTutorial, "ShopTutorial");
        if (c.firstCompleted) MarkCompleted("HeroTutorial");
        first->reUseAble = c.firstReUsable;
        first->otherCompleted = c.firstOtherCompleted;

        // The result tells whether a tutorial was started, so it must agree with the sum of the
        // two expected starts, which is 0 or 1.
        EXPECT_EQ(menuManager->CheckTutorial(), c.expectFirst + c.expectSecond > 0);
        EXPECT_EQ(first->started, c.expectFirst);
        EXPECT_EQ(second->started, c.expectSecond);
        Step(0.05);
    }
}

// "First" belongs to level 0, so it is updated and passed over; "Shop" matches level 3 and ends
// the search. "Hero" would match as well, but being later in the list it is not even asked to
// update.
TEST_F(TutorialManagersTest, TheMainMenuLetsEachTutorialUpdateItsTargetLevelBeforeReadingIt) {
    SetLevel(3);
    auto* notDue = AddMenu(OnBoardingType::MinerAndCardPurchase, "First");
    auto* due = AddMenu(OnBoardingType::ShopTutorial, "Shop");
    auto* after = AddMenu(OnBoardingType::UpgradeDeckTutorial, "Hero");
    ASSERT_TRUE(menuManager->CheckTutorial());
    EXPECT_EQ(notDue->targetUpdates, 1);
    EXPECT_EQ(due->targetUpdates, 1);
    EXPECT_EQ(after->targetUpdates, 0);  // the search stopped at the first match
    EXPECT_EQ(due->started, 1);
    EXPECT_EQ(after->started, 0);
}

TEST_F(TutorialManagersTest, TheLevelHidesTheSettingsButtonUntilItKnowsNoTutorialIsDue) {
    EXPECT_FALSE(panel->settingsButton->activeSelf());  // hidden by Initialize
    // Level 2 has no onboarding row, so the check finds nothing and gives the button back. The
    // second check, at level 0, has to hide it again.
    SetLevel(2);
    AddInGame(OnBoardingType::MinerAndCardPurchase, "FirstLevel");
    EXPECT_FALSE(inGameManager->CheckTutorial());
    EXPECT_TRUE(panel->settingsButton->activeSelf());

    SetLevel(0);
    // The list holds base pointers; the cast below is valid because AddInGame created this entry
    // as a TestTutorial.
    auto* tutorial = inGameManager->tutorials.front();
    EXPECT_TRUE(inGameManager->CheckTutorial());
    EXPECT_EQ(static_cast<TestTutorial*>(tutorial)->started, 1);
    EXPECT_FALSE(panel->settingsButton->activeSelf());
}

TEST_F(TutorialManagersTest, ATutorialWithoutAnOnboardingRowNeverStarts) {
    SetLevel(0);
    // Placed first in the list to show that a type without a row is skipped with a log entry and
    // does not stop the search.
    auto* orphan = AddInGame(OnBoardingType::PetInGame, "Orphan");
    auto* next = AddInGame(OnBoardingType::MinerAndCardPurchase, "FirstLevel");
    EXPECT_TRUE(inGameManager->CheckTutorial());
    EXPECT_EQ(orphan->started, 0);
    EXPECT_EQ(next->started, 1);
    EXPECT_TRUE(w.t.world->Logs().Contains("[TutorialBase] No onboarding row for PetInGame; Orphan never starts."));
}

TEST_F(TutorialManagersTest, AStageIsPlacedUnderTheOverlayAndOnlyItsButtonTakesTaps) {
    SetLevel(0);
    auto* tutorial = AddInGame(OnBoardingType::MinerAndCardPurchase, "FirstLevel");
    auto* elsewhere = engine::GameObject::Create("HudButton", &panel->transform())->AddComponent<engine::Button>();
    ASSERT_TRUE(inGameManager->CheckTutorial());
    // Long enough for the fade-in to reach full alpha and for the localized text to arrive.
    Step(0.5);

    auto* stage = tutorial->tutorialStages[0];
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    EXPECT_TRUE(stage->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->tutorialStages[1]->gameObject()->activeSelf());
    EXPECT_EQ(inGameManager->speakerTransform->position(), engine::Vector3(1, 2, 0));
    EXPECT_EQ(inGameManager->tapTapPosition->position(), engine::Vector3(3, 4, 0));
    EXPECT_EQ(stage->maskTransform->position(), engine::Vector3(5, 6, 0));
    // The button is at the tap hint's marker, not at one of its own, so the press lands where the
    // hint points.
    EXPECT_EQ(stage->completedButton->transform().position(), engine::Vector3(3, 4, 0));
    EXPECT_EQ(inGameManager->tutorialText->text, "Tap the miner");
    EXPECT_FLOAT_EQ(inGameManager->canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(elsewhere->Tap());  // the mask covers the rest of the screen

    // No time passes between these two taps: closing the stage removes the mask at once, while the
    // overlay is still fading.
    EXPECT_TRUE(Button(*tutorial, 0).Tap());
    EXPECT_TRUE(elsewhere->Tap());
    EXPECT_FALSE(stage->gameObject()->activeSelf());
    EXPECT_EQ(Button(*tutorial, 0).onClick.Count(), 0u);
    // Stops 0.05 s short of the 0.5 s delay, when the fade-out has ended and stage 1 has not yet
    // opened.
    Step(0.45);
    EXPECT_FALSE(inGameManager->gameObject()->activeSelf());  // faded out between the stages

    // Brings the wait to 0.55 s, past the delay, so stage 1 is open with its own positions and
    // text.
    Step(0.1);
    EXPECT_TRUE(tutorial->tutorialStages[1]->gameObject()->activeSelf());
    EXPECT_EQ(inGameManager->speakerTransform->position(), engine::Vector3(2, 2, 0));
    EXPECT_EQ(inGameManager->tutorialText->text, "Buy a fighter");
    EXPECT_TRUE(Button(*tutorial, 1).Tap());
    EXPECT_EQ(tutorial->presses, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLevelCompleted", 0), 1);
}

TEST_F(TutorialManagersTest, APendingStepSurvivesTheTutorialBeingHiddenAndEndsWithItsObject) {
    SetLevel(3);
    auto* hidden = AddMenu(OnBoardingType::UpgradeDeckTutorial, "Hero");
    hidden->hideOnPress = true;  // main-menu tutorials hide themselves between stages
    ASSERT_TRUE(menuManager->CheckTutorial());
    Step(0.1);
    ASSERT_TRUE(Button(*hidden, 0).Tap());
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    // The 0.5 s delay runs out although the tutorial's object is inactive, and opening stage 1
    // activates that object again.
    Step(0.6);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    EXPECT_TRUE(hidden->tutorialStages[1]->gameObject()->activeSelf());

    // Clears the first half's state so that the new "Hero" starts from stage 0 in the same scene.
    engine::PlayerPrefs::DeleteAll();
    SetLevel(3);
    for (auto* t : menuManager->tutorials) engine::Destroy(t->gameObject());
    menuManager->tutorials.clear();
    Step(0.05);
    auto* dropped = AddMenu(OnBoardingType::UpgradeDeckTutorial, "Hero");
    ASSERT_TRUE(menuManager->CheckTutorial());
    Step(0.1);
    ASSERT_TRUE(Button(*dropped, 0).Tap());
    // Destroyed right after the press, while the opening of stage 1 is still 0.5 s away; the 0.6 s
    // step then passes that moment.
    engine::Destroy(dropped->gameObject());
    Step(0.6);  // the pending opening went with the object: nothing fails, nothing opens
    EXPECT_FALSE(menuManager->gameObject()->activeSelf());
}

}  // namespace
