/*
 * Drives the daily reward panel in a simulated menu world and checks what a claim changes: the
 * saved count, the balance, the countdown, the reminder and the slot states. The fixture opens the
 * panel before each test body, so a test starts with the calendar already drawn. Time moves in two
 * ways: Seconds runs the world, while the scripted device clock can be jumped ahead on its own. A
 * test that writes the claimed count directly has to call Refresh, because the open panel still
 * shows the old one.
 */
#include "game/ui/mainmenu/MainMenuDailyPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"

namespace {

namespace UI = Game::Scripts::QuarryRaiders::UI;
namespace MM = UI::MainMenu;
using MM::fixtures::MenuPanelsWorld;
using UI::Daily::SlotState;

class DailyPanelTest : public ::testing::Test {
protected:
    DailyPanelTest() {
        Panel().Appear();
        m.Seconds(0.4);
    }
    MM::MainMenuDailyPanel& Panel() { return *m.panels.daily; }
    bool Shown(engine::GameObject* o) { return o->activeSelf(); }
    bool Shown(engine::Component* c) { return Shown(c->gameObject()); }
    int Claimed() { return m.Prefs().GetInt(PrefKeys::kDailyClaimedCount, 0); }
    // One letter per slot in calendar order: C is claimed, N is claimable and a dash is any other
    // state, so the row after a first claim reads "CN-----".
    std::string States() {
        std::string out;
        for (auto* slot : Panel().slots)
            out += slot->_state == SlotState::Claimed ? 'C' : slot->_state == SlotState::Claimable ? 'N' : '-';
        return out;
    }
    platform::clock::ScriptedDeviceClock& Clock() { return *m.w.standIns.clock; }

    MenuPanelsWorld m;
};

TEST_F(DailyPanelTest, AClaimGrantsTheDayRestartsTheTimerAndSchedulesTheReminder) {
    EXPECT_EQ(States(), "N------");
    EXPECT_TRUE(Shown(Panel().claimButton));
    EXPECT_FALSE(Shown(Panel().closeButton)) << "the player claims before leaving";
    EXPECT_EQ(Panel().slots[0]->dayLabel->text, "Day 1");
    EXPECT_EQ(Panel().slots[6]->itemViews[0]->amountText->text, "x70");
    EXPECT_FALSE(Shown(Panel().slots[6]->itemViews[1])) << "one item, one view";

    // Taken before the tap, because the reminder's fire time is set during the claim. The tick
    // difference is cut to whole seconds, hence the margin of one second below.
    const auto before = Clock().LocalNow();
    Panel().claimButton->Tap();
    m.Seconds(0.1);
    EXPECT_EQ(m.Balance(1), 10);
    EXPECT_EQ(Claimed(), 1);
    EXPECT_EQ(States(), "CN-----");
    EXPECT_EQ(DailyTimerUtil::LoadTargetEpoch("DailyRewardTimer", 0), Clock().UnixSeconds() + 60 * 60);
    // Stops the test on a wrong count, since the next statement reads element 0.
    ASSERT_EQ(m.w.standIns.notifications->sent.size(), 1u);
    const auto later = (m.w.standIns.notifications->sent[0].notification.fireTime.Ticks() - before.Ticks()) /
                       base::DateTime::kTicksPerSecond;
    EXPECT_GE(later, 60 * 60);
    EXPECT_LE(later, 60 * 60 + 1);
    EXPECT_FALSE(Shown(Panel().claimButton));
    EXPECT_TRUE(Shown(Panel().timerButton));
    EXPECT_TRUE(Shown(Panel().closeButton));

    // A second press in the same moment (a tutorial's, say) claims nothing.
    Panel().ClaimButtonClick();
    EXPECT_EQ(Claimed(), 1);
    EXPECT_EQ(m.Balance(1), 10);
    EXPECT_EQ(m.w.standIns.notifications->sent.size(), 1u);
}

TEST_F(DailyPanelTest, TheClaimButtonComesBackWhenTheCountdownEndsWithThePanelOpen) {
    Panel().claimButton->Tap();
    m.Seconds(1.0);
    EXPECT_EQ(Panel().timerText->text, "59:59");
    // Counted from the claim, 1 + 3597 + 1 seconds make 3599, one short of the hour, so the button
    // must still be hidden. The next 1.2 seconds cross the hour.
    Clock().Advance(60 * 60 - 3);
    m.Seconds(1.0);
    EXPECT_FALSE(Shown(Panel().claimButton));
    m.Seconds(1.2);
    EXPECT_TRUE(Shown(Panel().claimButton)) << "without reopening the panel";
    EXPECT_FALSE(Panel().timerActive);
    EXPECT_EQ(States(), "CN-----");
}

TEST_F(DailyPanelTest, AfterTheSeventhDayTheCalendarStartsAgainAtDayOne) {
    // Six claimed days leave only the seventh open; claiming it pays 70 and wraps the saved count
    // to 0 instead of 7.
    m.Prefs().SetInt(PrefKeys::kDailyClaimedCount, 6);
    Panel().Refresh();
    EXPECT_EQ(States(), "CCCCCCN");
    Panel().claimButton->Tap();
    EXPECT_EQ(m.Balance(1), 70);
    EXPECT_EQ(Claimed(), 0);
    EXPECT_EQ(States(), "N------");
    EXPECT_FALSE(Shown(Panel().claimButton)) << "day 1 is shown claimable while the timer runs";
}

TEST_F(DailyPanelTest, AMissingRowLeavesItsSlotEmptyAndExtraItemsAreCut) {
    auto* slot = Panel().slots[0];
    // Claimable is passed on purpose: without a row the slot must fall back to Locked.
    slot->Setup(nullptr, SlotState::Claimable, 0);
    EXPECT_TRUE(m.Logged("[DailyRewardSlotView] RewardData is null."));
    EXPECT_EQ(slot->_state, SlotState::Locked);
    EXPECT_FALSE(Shown(slot->itemViews[0]));

    namespace FS = Game::Scripts::QuarryRaiders::FightSystem;
    // Three items meet two views. The second item's amount of 0 is still written as "x1", and the
    // third is dropped with a log line.
    const RewardData three({{FS::RewardItemType::GemGreen, 1}, {FS::RewardItemType::GemGreen, 0}, {FS::RewardItemType::GemGreen, 5}});
    slot->Setup(&three, SlotState::Claimed, 0);
    EXPECT_TRUE(m.Logged("[DailyRewardSlotView] Reward item sayısı (3) UI kapasitesini (2) aşıyor. Fazlalıklar gösterilmeyecek."));
    EXPECT_EQ(slot->itemViews[1]->amountText->text, "x1");
    EXPECT_EQ(slot->itemViews[1]->icon->sprite.name, "Emerald");
    EXPECT_TRUE(Shown(slot->claimedObject));
    EXPECT_EQ(slot->dayLabel->color, slot->claimedColorText);
}

}  // namespace
