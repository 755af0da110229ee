// The feedback banner: queued messages shown one by one from the next wave on.
#include "game/ui/InGameTextFeedBackArea.h"

#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/testing/LocalizationTesting.h"

using Game::Scripts::QuarryRaiders::UI::InGame::InGameTextFeedBackArea;
using Game::Scripts::SDK::Localization::fixtures::LocalizedWorld;

namespace {

// Owns a localized world with a three-key string table and one ready banner, both built fresh for
// each test. The world is built before the constructor body runs, because Make needs it to
// instantiate into.
class FeedbackTest : public ::testing::Test {
protected:
    FeedbackTest() : w({{"gold_up", "Gold +100"}, {"miner_up", "One more miner"}, {"hit_up", "Hits harder"}}) {
        banner = Make("Banner");
    }

    // Wires the parts inside the instantiate callback and calls Initialize only afterwards, when
    // the banner can find its text, group and animation set. Alpha starts at 0 so a later 1 can
    // only come from the banner itself.
    InGameTextFeedBackArea* Make(const std::string& name) {
        InGameTextFeedBackArea* made = nullptr;
        engine::Instantiate([&](engine::GameObject& root) {
            root.name = name;
            made = root.AddComponent<InGameTextFeedBackArea>();
            made->feedBackText = root.AddComponent<engine::Text>();
            made->canvasGroup = root.AddComponent<engine::CanvasGroup>();
            made->canvasGroup->alpha(0.0f);
            made->punchAnim = root.AddComponent<PunchAnim>();
        });
        made->Initialize();
        return made;
    }

    void Step(double seconds) { w.t.world->StepSeconds(seconds); }
    const std::string& Shown() const { return banner->feedBackText->text; }

    LocalizedWorld w;
    InGameTextFeedBackArea* banner = nullptr;
};

}  // namespace

TEST_F(FeedbackTest, QueuedMessagesShowOneByOneAfterTheNextWaveStartsThenTheBannerFades) {
    InGameTextFeedBackArea::Enqueue("gold_up");
    InGameTextFeedBackArea::Enqueue("");  // ignored
    InGameTextFeedBackArea::Enqueue("miner_up");
    InGameTextFeedBackArea::Enqueue("hit_up");
    Step(1.0);
    EXPECT_EQ(Shown(), "");  // nothing before the next wave
    w.t.Bus().InvokeEvent(EventTypes::NextWave);
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 1.0f);
    // Times run from the wave: still no text at 0.7 s, the first by 0.8 s, the next two by 3.8 s
    // and 6.8 s. The last one is also held for about 3 s, so alpha is full at 9.7 s, falling at
    // 9.9 s and 0 at 10.25 s.
    Step(0.7);
    EXPECT_EQ(Shown(), "");
    Step(0.1);
    EXPECT_EQ(Shown(), "Gold +100");
    Step(3.0);
    EXPECT_EQ(Shown(), "One more miner");
    Step(3.0);
    EXPECT_EQ(Shown(), "Hits harder");
    Step(2.9);
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 1.0f);
    Step(0.2);
    EXPECT_LT(banner->canvasGroup->alpha(), 1.0f);
    // A run counts as active until its fade has finished, not just until the last message is over.
    EXPECT_TRUE(banner->_active);
    Step(0.35);
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(banner->_active);
}

TEST_F(FeedbackTest, ANextWaveWithNothingQueuedStartsNothing) {
    w.t.Bus().InvokeEvent(EventTypes::NextWave);
    EXPECT_FALSE(banner->_active);
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 0.0f);
}

TEST_F(FeedbackTest, AMessageAddedWhileShowingJoinsTheRun) {
    InGameTextFeedBackArea::Enqueue("gold_up");
    // Starts the run directly, without a wave event.
    InGameTextFeedBackArea::StartQueue();
    Step(1.0);
    InGameTextFeedBackArea::Enqueue("hit_up");
    Step(3.0);
    EXPECT_EQ(Shown(), "Hits harder");
}

TEST_F(FeedbackTest, DisablingTheBannerEndsEverythingAtOnce) {
    InGameTextFeedBackArea::Enqueue("gold_up");
    InGameTextFeedBackArea::Enqueue("miner_up");
    InGameTextFeedBackArea::StartQueue();
    Step(1.0);
    ASSERT_EQ(Shown(), "Gold +100");
    // No step follows, so the text, the queue, the alpha and the flag must all be cleared inside
    // the deactivation call.
    banner->gameObject()->SetActive(false);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(banner->waitingInfos.empty());
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(banner->_active);
}

TEST_F(FeedbackTest, ASecondBannerRemovesItself) {
    auto* second = Make("Second");
    // The token is taken while the second banner still exists; after the step its own pointer can
    // no longer be used to ask.
    auto life = second->gameObject()->LifeToken();
    Step(0.05);
    EXPECT_FALSE(life->alive);
    EXPECT_EQ(InGameTextFeedBackArea::Instance, banner);
}
