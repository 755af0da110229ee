/*
 * Checks panel fades, the loading bar, the punch animation and the safe area anchors in a world
 * the tests step by hand. The fixture's registry supplies that world and records bus events. Fade
 * times follow from the panel defaults: a 0.05 s delay plus a 0.25 s fade puts the end at 0.30 s.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/framework/LoadingPanel.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/SafeArea.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using Game::Scripts::Framework::fixtures::TestRegistry;

class PanelTest : public ::testing::Test {
protected:
    // Builds the group before the panel and matches its alpha to the wanted state; Initialize is
    // left to the test, so fields such as noAnimation can be set first.
    template <typename T>
    T* MakePanel(bool active) {
        auto* go = engine::GameObject::Create("Panel");
        auto* group = go->AddComponent<engine::CanvasGroup>();
        group->alpha(active ? 1.0f : 0.0f);
        auto* panel = go->AddComponent<T>();
        go->SetActive(active);
        return panel;
    }

    TestRegistry t;
};

TEST_F(PanelTest, FadesInOnTheUnscaledClockWhilePlayIsFrozen) {
    auto* panel = MakePanel<PanelManager>(false);
    panel->Initialize();
    engine::Time::timeScale(0.0f);
    panel->Appear();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(panel->canvasGroup->interactable);
    // At 0.25 s the fade has run for 0.20 of its 0.25 s; the next 0.1 s carries it past the end.
    t.world->StepSeconds(0.25);
    EXPECT_LT(panel->canvasGroup->alpha(), 1.0f);
    t.world->StepSeconds(0.1);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.0f);
}

TEST_F(PanelTest, DisappearFadesOutThenDeactivates) {
    auto* panel = MakePanel<PanelManager>(true);
    panel->Initialize();
    panel->Disappear();
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(panel->canvasGroup->interactable);
    // Input is cut at once, but the object stays active until the fade completes.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    t.world->StepSeconds(0.35);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(PanelTest, NoAnimationDeactivatesAtOnce) {
    auto* panel = MakePanel<PanelManager>(true);
    panel->noAnimation = true;
    panel->Initialize();
    panel->Disappear();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(PanelTest, DisappearOfAHiddenPanelOnlyAnnouncesTheClose) {
    auto closes = t.Record(EventTypes::PanelClose);
    auto* panel = MakePanel<PanelManager>(false);
    panel->panelCloseEvent = true;
    panel->Initialize();
    panel->Disappear();
    EXPECT_EQ(closes->size(), 1u);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Still true because Disappear returned before touching the group, which is also why no tween
    // was started.
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(panel->alphaTween.IsActive());
}

TEST_F(PanelTest, AppearDuringAFadeOutKeepsThePanelShown) {
    auto* panel = MakePanel<PanelManager>(true);
    panel->Initialize();
    panel->Disappear();
    // Stops 0.10 s into the fade-out, after the 0.05 s delay; the step after Appear then passes
    // the 0.30 s mark where the old fade would have deactivated the panel.
    t.world->StepSeconds(0.15);
    const float midway = panel->canvasGroup->alpha();
    EXPECT_LT(midway, 1.0f);
    panel->Appear();
    t.world->StepSeconds(1.0);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.0f);
}

TEST_F(PanelTest, LoadingBarRaisesLevelLoadCallOnceHalfASecondAfterTheLastAppear) {
    auto calls = t.Record(EventTypes::LevelLoadCall);
    auto* panel = MakePanel<LoadingPanel>(false);
    panel->ProgressSlider = panel->gameObject()->AddComponent<engine::Image>();
    panel->Initialize();
    panel->Appear();
    // The second Appear comes before the first run's half second is over, so the first must be
    // dropped for the single call expected below.
    t.world->StepSeconds(0.3);
    const float second = engine::Time::time();
    panel->Appear();
    EXPECT_FLOAT_EQ(panel->ProgressSlider->fillAmount(), 0.0f);
    t.world->StepSeconds(1.0);
    ASSERT_EQ(calls->size(), 1u);
    // The tolerance is 2.5 sixtieths of a second, about 0.042 s.
    EXPECT_NEAR((*calls)[0] - second, 0.5f, 2.5f / 60.0f);
    EXPECT_FLOAT_EQ(panel->ProgressSlider->fillAmount(), 1.0f);
}

TEST_F(PanelTest, StartUpBarFillsWithoutStartingASwitch) {
    auto calls = t.Record(EventTypes::LevelLoadCall);
    auto* panel = MakePanel<LoadingPanel>(true);
    panel->ProgressSlider = panel->gameObject()->AddComponent<engine::Image>();
    panel->Initialize();
    EXPECT_FLOAT_EQ(panel->ProgressSlider->fillAmount(), 0.0f);
    t.world->StepSeconds(1.0);
    EXPECT_GT(panel->ProgressSlider->fillAmount(), 0.0f);
    // The bar gets full somewhere between 1 and 3 s, without the LevelLoadCall that the Appear
    // path raises.
    EXPECT_LT(panel->ProgressSlider->fillAmount(), 1.0f);
    t.world->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(panel->ProgressSlider->fillAmount(), 1.0f);
    EXPECT_TRUE(calls->empty());
}

TEST_F(PanelTest, APunchDuringAPunchEndsTheFirstAndStartsAgain) {
    auto* punch = t.Make<PunchAnim>("Button");
    engine::Time::timeScale(0.0f);
    punch->Punch(0.0f);
    t.world->StepFrames(7);
    EXPECT_NE(punch->transform().localScale().x, 1.0f);
    // Copy of the handle, since the second Punch puts a new tween in punchTween.
    engine::Tween first = punch->punchTween;
    punch->Punch(0.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FLOAT_EQ(punch->transform().localScale().x, 1.0f);
    EXPECT_TRUE(punch->punchTween.IsActive());
    t.world->StepSeconds(0.4);
    EXPECT_FALSE(punch->punchTween.IsActive());
    EXPECT_FLOAT_EQ(punch->transform().localScale().x, 1.0f);
}

TEST_F(PanelTest, SafeAreaAnchorsFollowTheScreensSafeArea) {
    auto& screen = t.world->App().screen;
    screen.width = 1000;
    screen.height = 2000;
    screen.safeArea = engine::Rect(0.0f, 100.0f, 1000.0f, 1800.0f);  // a notch on top, a bar below
    auto* fit = t.Make<SafeArea>("Frame");
    t.world->Step();
    // Edges divided by the screen size: bottom 100 / 2000 = 0.05, top (100 + 1800) / 2000 = 0.95,
    // and the full width gives 0 and 1.
    EXPECT_FLOAT_EQ(fit->minAnchor.x, 0.0f);
    EXPECT_FLOAT_EQ(fit->minAnchor.y, 0.05f);
    EXPECT_FLOAT_EQ(fit->maxAnchor.x, 1.0f);
    EXPECT_FLOAT_EQ(fit->maxAnchor.y, 0.95f);
}

}  // namespace
