/*
 * Runs the reward overlay in a stepped test world and checks when each item appears, what it shows
 * and when the counters are told to redraw. The fixture builds an overlay with two slots and
 * records each CurrencyUpdate event with its unscaled time. The tests then compare these times
 * with sums of the panel's own delays, so a changed constant there needs new numbers here.
 */
#include "game/ui/RewardShowPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/PanelContent.h"
#include "game/ui/PanelPrefabs.h"
#include "game/ui/RewardItemUI.h"

namespace {

namespace UI = Game::Scripts::QuarryRaiders::UI;
using UI::MainMenu::RewardShowPanel;
using Type = Game::Scripts::QuarryRaiders::FightSystem::RewardItemType;

class RewardShowPanelTest : public ::testing::Test {
protected:
    RewardShowPanelTest() {
        auto* data = t.Make<DataManager>("Data");
        data->spriteDataContainer = std::make_shared<SpriteDataContainer>();
        // Just two kinds of sprite are registered, so a test can ask for a kind that has none. The
        // map is built after the list is filled.
        data->spriteDataContainer->spriteData = {{Game::Scripts::QuarryRaiders::FightSystem::SpriteType::Gold, "Gold"},
                                                 {Game::Scripts::QuarryRaiders::FightSystem::SpriteType::TurretBooster, "Turret"}};
        data->spriteDataContainer->BuildMap();
        t.registry->dataManager = data;
        UI::PanelContent content;
        // Two slots are enough to see both the gap between items and a third item being cut.
        content.rewardShowSlots = 2;
        panel = UI::BuildRewardShowPanel(nullptr, content);
        t.Bus().Register(EventTypes::CurrencyUpdate, EventHandler::Function([this](const EventArgsPtr& args) {
            refreshes.push_back({engine::Time::unscaledTime(), ArgsAs<CurrencyArgs>(args).CurrencyId});
        }), false);
    }

    static RewardData Reward(std::vector<RewardItem> items) { return RewardData(std::move(items)); }
    UI::Daily::RewardItemUI& View(int i) { return *panel->rewardItemUI[i]; }
    bool Shown(int i) { return View(i).gameObject()->activeInHierarchy(); }
    // Steps until view `i` shows; the unscaled time it took.
    float RevealTime(int i) {
        // The time is measured from the call and not from the start of the show, so a second call
        // gives the gap between two reveals.
        const float start = engine::Time::unscaledTime();
        t.world->StepUntil([&] { return Shown(i); }, 600);
        return engine::Time::unscaledTime() - start;
    }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    RewardShowPanel* panel = nullptr;
    struct Refresh {
        float at;
        int currency;
    };
    std::vector<Refresh> refreshes;
};

TEST_F(RewardShowPanelTest, GemsBurstAndTheCountersRedrawWhenTheyArriveWhileBoostersFlyOutAfterThem) {
    engine::Time::timeScale(0.0f);  // the show plays over a paused level
    panel->RewardAnimStart(Reward({{Type::GemGreen, 125}, {Type::TurretBooster, 2}}));
    EXPECT_EQ(panel->gem1Particle->playCount, 1);
    EXPECT_EQ(panel->gem2Particle->playCount, 0);
    EXPECT_TRUE(panel->animationActive);
    EXPECT_NEAR(RevealTime(0), 1.25f, 0.02f);  // the 0.25 s fade and the 1 s the coins need
    EXPECT_EQ(View(0).icon->sprite.name, "Turret");
    EXPECT_EQ(View(0).amountText->text, "x2");
    EXPECT_FALSE(Shown(1)) << "one item, one view";
    // One timer callback raises all three events, so checking the time of the first is enough.
    ASSERT_EQ(refreshes.size(), 3u);
    // This is a clock reading, not a difference; it equals the delay because the show starts while
    // the clock is still at about zero.
    EXPECT_NEAR(refreshes[0].at, 1.25f, 0.02f);
    EXPECT_EQ((std::vector<int>{refreshes[0].currency, refreshes[1].currency, refreshes[2].currency}),
              (std::vector<int>{1, 2, 3}));

    // Half a second is exactly the flight time, so the view must now stand on its target.
    t.world->StepSeconds(0.5);
    EXPECT_EQ(View(0).transform().position(), panel->targetPoints[0]->position());
    // The sequence ends 0.15 + 0.75 + 0.25 = 1.15 s after the only reveal; 0.5 + 0.7 = 1.2 s lies
    // just past that.
    t.world->StepSeconds(0.7);
    EXPECT_FALSE(panel->animationActive);
    EXPECT_FALSE(panel->otherRewardCanvasGroup->gameObject()->activeSelf());
}

TEST_F(RewardShowPanelTest, WithoutGemsTheItemsComeAtOnceAndExtraItemsAreCutToTheSlots) {
    panel->RewardAnimStart(Reward({{Type::ShieldBooster, 1}, {Type::TurretBooster, 3}, {Type::MinerSpeedBooster, 1}}));
    // The fade of 0.25 s and the short wait of 0.15 s make 0.4 s.
    EXPECT_NEAR(RevealTime(0), 0.4f, 0.02f);
    EXPECT_EQ(View(0).icon->sprite.name, "Gold") << "a kind without a sprite falls back to gold";
    EXPECT_EQ(View(0).amountText->text, "x1");
    // Counted from the first reveal, so just the 0.15 s gap remains.
    EXPECT_NEAR(RevealTime(1), 0.15f, 0.02f);
    EXPECT_EQ(View(1).amountText->text, "x3");
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(RewardShowPanelTest, AShowAskedForDuringAShowIsDroppedAndOnlyGemsEndAtOnce) {
    panel->RewardAnimStart(Reward({{Type::TurretBooster, 1}}));
    panel->RewardAnimStart(Reward({{Type::GemPurple, 12}}));
    EXPECT_EQ(panel->gem2Particle->playCount, 0);
    // A show of one item lasts 0.25 + 0.15 + 0.15 + 0.75 + 0.25 = 1.55 s, so three seconds free
    // the lock for the next request.
    t.world->StepSeconds(3);
    EXPECT_FALSE(panel->animationActive);

    panel->RewardAnimStart(Reward({{Type::GemPurple, 12}, {Type::SkipItTicket, 1}}));
    EXPECT_FALSE(panel->animationActive) << "bursts alone need no fly-out";
    EXPECT_EQ(panel->gem2Particle->playCount, 1);
    EXPECT_EQ(panel->skipItParticle->playCount, 1);
    // Just past the 1.25 s delay; separate timers for the two bursts would have given six events
    // by now.
    t.world->StepSeconds(1.3);
    EXPECT_EQ(refreshes.size(), 3u) << "a second burst restarts the one pending refresh";
}

TEST_F(RewardShowPanelTest, ASecondOverlayRemovesItselfAndTheFirstStaysTheInstance) {
    engine::Ref<RewardShowPanel> second = UI::BuildRewardShowPanel(nullptr, UI::PanelContent{});
    // The step lets the destruction take effect, after which the reference to the second overlay
    // reads as empty.
    t.world->Step();
    EXPECT_EQ(RewardShowPanel::Instance, panel);
    EXPECT_FALSE(second);
    // Removing the real instance must clear the static pointer, which the duplicate's removal left
    // alone.
    engine::Destroy(panel->gameObject());
    t.world->Step();
    EXPECT_EQ(RewardShowPanel::Instance, nullptr);
}

}  // namespace
