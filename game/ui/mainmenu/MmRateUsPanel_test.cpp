/*
 * Runs the rating panel against a scripted review service and a link opener that only records, and
 * checks what is stored, opened and closed. Shown builds, wires and shows a panel with a chosen
 * number of stars, and each test then taps its buttons. The review's answers arrive when a test
 * steps the world or completes the launch by hand, so the state in between can be checked too.
 */
#include "game/ui/mainmenu/MmRateUsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/testing/BusRecord.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/UiPrefabs.h"
#include "platform/Services.h"
#include "platform/links/LinkOpener.h"
#include "platform/review/ReviewService.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
namespace prefab = Game::Scripts::QuarryRaiders::UI::prefab;
using engine::PlayerPrefs;

class RateUsTest : public ::testing::Test {
protected:
    RateUsTest() {
        // Both services must be in place before a panel is made, because the panel picks up its
        // review service in Awake.
        platform::Install<platform::review::IReviewService>(review);
        platform::Install<platform::links::ILinkOpener>(links);
        t.Bus().raiseObserver = bus.Observer();
    }

    // The panel with `starCount` stars, started and shown at saved "Level" 3.
    MM::MmRateUsPanel& Shown(int starCount) {
        panel = prefab::MakePanel<MM::MmRateUsPanel>("RateUs", nullptr);
        // Makes a close raise PanelClose, which the tests count on the bus.
        panel->panelCloseEvent = true;
        panel->_playerStoreID = "com.tavro.quarryraiders";
        panel->closeButton = prefab::MakeButton("Close", &panel->transform());
        panel->rateButton = prefab::MakeButton("Rate", &panel->transform());
        for (int i = 0; i < starCount; ++i) {
            auto* star = prefab::MakeButton("Star" + std::to_string(i), &panel->transform());
            panel->startButtons.push_back(star);
            panel->punchAnim.push_back(star->gameObject()->AddComponent<PunchAnim>());
            panel->stars.push_back(prefab::Make("Lit", &star->transform()));
        }
        // Comes after the lists are filled, because it counts the stars and wires only those it
        // finds.
        panel->Initialize();
        // Set before Appear, which stores the level plus one: 3 becomes 4.
        PlayerPrefs::SetInt("Level", 3);
        panel->Appear(nullptr);
        t.world->StepSeconds(0.5f);
        return *panel;
    }
    int Lit() const {
        int n = 0;
        for (auto* s : panel->stars) n += s->activeSelf();
        return n;
    }
    // A closing panel stops taking input at once, so this is true before its fade has ended.
    bool Closing() const { return !panel->canvasGroup->interactable; }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    Game::Scripts::Framework::fixtures::BusRecord bus;
    std::shared_ptr<platform::review::ScriptedReviewService> review =
        std::make_shared<platform::review::ScriptedReviewService>();
    std::shared_ptr<platform::links::RecordingLinkOpener> links = std::make_shared<platform::links::RecordingLinkOpener>();
    MM::MmRateUsPanel* panel = nullptr;
};

TEST_F(RateUsTest, ALowRatingOnlyClosesAndEveryShowingIsStored) {
    auto& p = Shown(5);
    EXPECT_EQ(Lit(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("LastCheckLevelRate", 0), 4);
    // Index 2 gives 3 stars, the highest rating that still only closes the panel.
    ASSERT_TRUE(p.startButtons[2]->Tap());
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(p.activeRate, 3);
    ASSERT_TRUE(p.rateButton->Tap());
    EXPECT_TRUE(Closing());
    EXPECT_EQ(review->requests, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUSCompleted", 0), 0);
    EXPECT_EQ(bus.Count(EventTypes::PanelClose), 1);

    // Closed without rating: the showing still counts for its level.
    PlayerPrefs::SetInt("LastCheckLevelRate", 0);
    p.Appear(nullptr);
    ASSERT_TRUE(p.closeButton->Tap());
    EXPECT_EQ(PlayerPrefs::GetInt("LastCheckLevelRate", 0), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUSCompleted", 0), 0);
}

TEST_F(RateUsTest, FiveStarsRunTheReviewAndASecondTapCannotFinishTwice) {
    // Keeps the launched review open until CompleteLaunch, which leaves time to look at the panel
    // while it runs.
    review->holdLaunch = true;
    auto& p = Shown(5);
    ASSERT_TRUE(p.rateButton->Tap());
    EXPECT_FALSE(p.rateButton->Tap());  // under way
    EXPECT_EQ(review->requests, 1);
    // The answer to the request arrives with this step, and the launch follows from it.
    t.world->Step();
    EXPECT_EQ(review->launchedTokens, (std::vector<std::string>{"review-1"}));
    EXPECT_EQ(PlayerPrefs::GetInt("RateUSCompleted", 0), 0);
    EXPECT_FALSE(Closing());

    ASSERT_TRUE(review->CompleteLaunch());
    EXPECT_EQ(PlayerPrefs::GetInt("RateUSCompleted", 0), 1);
    EXPECT_TRUE(Closing());
    EXPECT_TRUE(p.rateButton->interactable);
    EXPECT_EQ(bus.Count(EventTypes::PanelClose), 1);  // one popup of the queue, not two
    EXPECT_TRUE(links->opened.empty());
}

TEST_F(RateUsTest, AReviewThatCannotStartOpensTheStorePageAndCountsAsRated) {
    review->failWith = "Review flow unavailable";
    auto& p = Shown(5);
    // Index 3 gives 4 stars, the lowest rating that asks for a review.
    p.startButtons[3]->Tap();
    ASSERT_TRUE(p.rateButton->Tap());
    t.world->Step();
    EXPECT_EQ(links->opened, (std::vector<std::string>{"market://details?id=com.tavro.quarryraiders"}));
    EXPECT_TRUE(review->launchedTokens.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("RateUSCompleted", 0), 1);
    EXPECT_TRUE(Closing());
}

TEST_F(RateUsTest, TheRatingIsCutToTheStarsThereAreAndWithoutStarsNothingIsWired) {
    auto& three = Shown(3);
    EXPECT_EQ(three.activeRate, 3);  // the default 5 cut to three stars
    EXPECT_EQ(Lit(), 3);
    // Index 9 would mean 10 stars and is cut to 3.
    three.SetStart(9);
    EXPECT_EQ(three.activeRate, 3);

    // Replaces the fixture's panel, so Lit and Closing look at the new one from here on.
    auto& none = Shown(0);
    EXPECT_EQ(none._usableCount, 0);
    none.SetStart(2);
    // With no stars Initialize returns before it binds these two buttons, so the taps reach no
    // handler: nothing is requested and the panel stays open.
    none.rateButton->Tap();
    none.closeButton->Tap();
    EXPECT_EQ(review->requests, 0);
    EXPECT_FALSE(Closing());
}

}  // namespace
