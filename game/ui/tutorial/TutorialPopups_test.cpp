/*
 * Checks the popups' callback, page choice and button timing on real prefabs built in a simulated
 * world. The fixture makes one onboarding popup and two story popups, with three pages and with
 * none, above a plain button that shows whether touches get through. Tests open a popup, step time
 * to either side of the one-second reveal, and press.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/tutorial/TutorialPopups.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

using namespace Game::Scripts::QuarryRaiders;
using Game::Scripts::Framework::fixtures::TestRegistry;

namespace {

class TutorialPopupsTest : public ::testing::Test {
protected:
    TutorialPopupsTest() {
        engine::Instantiate([&](engine::GameObject& root) {
            root.name = "Popups";
            auto* under = engine::GameObject::Create("Beneath", &root.transform());
            beneath = under->AddComponent<engine::Button>();
            onBoarding = Tutorial::BuildOnBoardingUI(&root.transform());
            story = Tutorial::BuildStoryUI(&root.transform(), 3);
            bare = Tutorial::BuildStoryUI(&root.transform(), 0);
        });
    }
    void Step(double seconds) { t.world->StepSeconds(seconds); }
    std::vector<bool> Pages() const {
        std::vector<bool> shown;
        for (auto* page : story->storyPages) shown.push_back(page->activeSelf());
        return shown;
    }

    TestRegistry t;
    engine::Button* beneath = nullptr;
    UI::OnBoardingUI* onBoarding = nullptr;
    UI::StoryUI* story = nullptr;
    UI::StoryUI* bare = nullptr;
};

TEST_F(TutorialPopupsTest, OnBoardingContinueRunsItsCallbackOncePerOpeningBeforeClosing) {
    std::vector<std::string> order;
    // Records "callback" only while the canvas group is still interactable, which proves that the
    // action runs before the popup starts to close.
    onBoarding->OpenAction([&] { order.push_back(onBoarding->canvasGroup->interactable ? "callback" : "late"); });
    Step(0.5);
    EXPECT_FALSE(beneath->Tap());  // the popup catches what lies under it
    ASSERT_TRUE(onBoarding->continueButton->Tap());
    onBoarding->continueButton->Click();  // a double tap in the same frame
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));
    Step(0.5);
    EXPECT_FALSE(onBoarding->gameObject()->activeSelf());
    EXPECT_TRUE(beneath->Tap());

    onBoarding->OpenAction(nullptr);  // a new opening counts again, with or without a callback
    Step(0.5);
    EXPECT_TRUE(onBoarding->continueButton->Tap());
    Step(0.5);
    EXPECT_FALSE(onBoarding->gameObject()->activeSelf());
}

TEST_F(TutorialPopupsTest, StoryShowsThePageModuloTheCountAndRevealsContinueOneUnscaledSecondLater) {
    // With scaled time stopped, the reveal can only come from the unscaled clock.
    engine::Time::timeScale(0.0f);  // story pages come while play is frozen
    int continued = 0;
    story->OpenAction([&] { ++continued; }, 4);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false}));
    // The button is still hidden at 0.95 s; the next step reaches 1.05 s.
    Step(0.95);
    EXPECT_FALSE(story->continueButton->Tap());
    Step(0.1);
    EXPECT_TRUE(story->continueButton->gameObject()->activeSelf());
    EXPECT_TRUE(story->continueButton->Tap());
    story->continueButton->Click();  // a second press that got through before the fade
    EXPECT_EQ(continued, 1);
}

TEST_F(TutorialPopupsTest, ASecondStoryOpeningWithinTheSecondRestartsTheReveal) {
    story->OpenAction(nullptr, 0);
    Step(0.6);
    story->OpenAction(nullptr, 2);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, true}));
    // The first opening's reveal would have come at 1.0 s. The second opening at 0.6 s moves it to
    // 1.6 s, which the last step passes at 1.65 s.
    Step(0.6);  // 1.2 s after the first opening
    EXPECT_FALSE(story->continueButton->gameObject()->activeSelf());
    Step(0.45);
    EXPECT_TRUE(story->continueButton->gameObject()->activeSelf());
}

// A page count of zero must skip the modulo, which would otherwise divide by zero, yet the reveal
// still has to run.
TEST_F(TutorialPopupsTest, AStoryWithoutPagesShowsNoneAndStillRevealsContinue) {
    int continued = 0;
    bare->OpenAction([&] { ++continued; }, 1);
    Step(1.05);
    EXPECT_TRUE(bare->continueButton->Tap());
    EXPECT_EQ(continued, 1);
}

}  // namespace
