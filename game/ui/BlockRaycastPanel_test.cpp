/*
 * Steps a world by hand to check that the shown blocker stops taps on a button, that the latest
 * show alone decides when it lifts, and that hiding cancels the lift.
 */
#include "game/ui/BlockRaycastPanel.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"

namespace {

using Game::Scripts::QuarryRaiders::UI::BlockRaycastPanel;

struct BlockRaycastPanelTest : ::testing::Test {
    BlockRaycastPanelTest() {
        auto* screen = engine::GameObject::Create("Screen");
        button = engine::GameObject::Create("EggButton", &screen->transform())->AddComponent<engine::Button>();
        // Created after the button under the same parent, so it comes later among the siblings.
        auto* blockerObject = engine::GameObject::Create("Blocker", &screen->transform());
        blockerObject->SetActive(false);
        blocker = blockerObject->AddComponent<BlockRaycastPanel>();
    }
    engine::Engine world;
    engine::Button* button = nullptr;
    BlockRaycastPanel* blocker = nullptr;
};

TEST_F(BlockRaycastPanelTest, TheLastShowSetsTheLiftAndItLiftsOnUnscaledTime) {
    // With game time frozen, a lift that ran on scaled time would never come.
    engine::Time::timeScale(0.0f);
    blocker->ShowBlockRaycastPanel(20.0f);
    blocker->ShowBlockRaycastPanel(1.0f);
    EXPECT_FALSE(button->Tap());
    world.StepSeconds(0.95);
    EXPECT_FALSE(button->CanTap());
    // 0.95 + 0.1 = 1.05 s, just past the second call's 1 s.
    world.StepSeconds(0.1);
    EXPECT_FALSE(blocker->gameObject()->activeSelf());
    EXPECT_TRUE(button->Tap());
    world.StepSeconds(20);
    EXPECT_FALSE(blocker->gameObject()->activeSelf());
}

TEST_F(BlockRaycastPanelTest, HidingDropsThePendingLift) {
    blocker->ShowBlockRaycastPanel(1.0f);
    blocker->HideBlockRaycastPanel();
    EXPECT_TRUE(button->CanTap());
    world.StepSeconds(0.5);
    blocker->ShowBlockRaycastPanel(2.0f);
    world.StepSeconds(1.0);  // the first lift would have come here
    EXPECT_TRUE(blocker->gameObject()->activeSelf());
    EXPECT_FALSE(button->CanTap());
}

}  // namespace
