/*
 * Drives the stats panel inside a MenuPanelsWorld and checks statuses, balance, preferences and
 * shown texts. The fixture opens the panel before each test, and Looks turns a group into a short
 * string so that its whole state is compared at once. The cases follow one group from its first
 * purchase to the opening of the next, a balance one short of the price, and buttons whose group
 * was not yet current.
 */
#include "game/ui/mainmenu/MainMenuStatsPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using MM::StatsPanel::StatsStatus;
using MM::fixtures::MenuPanelsWorld;

class StatsPanelTest : public ::testing::Test {
protected:
    StatsPanelTest() {
        m.panels.stats->Appear();
        m.Seconds(0.4);
    }
    MM::StatsPanel::StatsUpgradeGroup& Group(int g) { return *m.panels.stats->statsUpgradeGroups[static_cast<std::size_t>(g)]; }
    // The statuses of a group: each line's buttons, then the big button ("O" owned, "P" purchasable, "D" disabled).
    std::string Looks(int g) {
        auto letter = [](StatsStatus s) { return s == StatsStatus::Owned ? 'O' : s == StatsStatus::PurchaseWaiting ? 'P' : 'D'; };
        auto& group = Group(g);
        std::string out;
        for (const auto* line : {&group.line0Buttons, &group.line1Buttons, &group.line2Buttons}) {
            for (auto* b : *line) out += letter(b->status);
            out += ' ';
        }
        return out + letter(group.statsButtonBig->status);
    }
    float Stat(const char* name) { return m.Prefs().GetFloat(name, 0.0f); }

    MenuPanelsWorld m;
};

TEST_F(StatsPanelTest, LinesFillLeftToRightThenTheBigButtonOpensTheNextGroup) {
    // Group 0 has lines of 2, 1 and 1 buttons. With the counters at 0, the first button of each
    // line is for sale and the big one is closed.
    EXPECT_EQ(Looks(0), "PD P P D");
    EXPECT_EQ(Looks(1), "D D D D");
    EXPECT_TRUE(Group(0).line0Buttons[0]->purchaseParent->activeSelf());
    EXPECT_FALSE(Group(0).line0Buttons[1]->purchaseParent->activeSelf());
    EXPECT_EQ(Group(0).line0Buttons[0]->purchaseText->text, "<sprite name=\"Emerald\"> 50");

    // 300 pays for four small buttons at 50 each and leaves exactly the 100 that the big button
    // costs.
    m.SetBalance(1, 300);
    Group(0).line0Buttons[0]->purchaseButton->Tap();
    Group(0).line1Buttons[0]->purchaseButton->Tap();
    Group(0).line2Buttons[0]->purchaseButton->Tap();
    EXPECT_EQ(Looks(0), "OP O O D");
    Group(0).line0Buttons[1]->purchaseButton->Tap();
    EXPECT_EQ(Looks(0), "OO O O P") << "the last small button opens the big one at once";
    EXPECT_EQ(m.Balance(1), 100);
    EXPECT_FLOAT_EQ(Stat("Damage"), 5.0f);
    EXPECT_EQ(m.panels.stats->damageText->text, "5");
    EXPECT_EQ(m.panels.stats->healthText->text, "5");

    Group(0).statsButtonBig->purchaseButton->Tap();
    EXPECT_EQ(m.Balance(1), 0);
    EXPECT_EQ(Looks(0), "OO O O O");
    EXPECT_EQ(Looks(1), "P P P D") << "the next group starts with its counters at 0";
    EXPECT_EQ(m.Prefs().GetInt(PrefKeys::kStatsSystemGroupPurchase, 0), 1);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    for (int line = 0; line < 3; ++line) EXPECT_EQ(m.Prefs().GetInt(PrefKeys::StatsSystemGroupPurchase(line), -1), 0);
    EXPECT_FLOAT_EQ(Stat("Lucky"), 1.0f);
    EXPECT_FLOAT_EQ(Stat("Cards"), 2.0f);
    EXPECT_EQ(m.panels.stats->cardsText->text, "2");
    EXPECT_EQ(Group(0).statsButtonBig->addValueTexts[1]->text, "+2");

    // A finished count of 2 puts group 1 below it, so the group shows as owned although its line
    // counters are 0. Writing the preference repaints nothing, hence the AllRefreshed call.
    m.Prefs().SetInt(PrefKeys::kStatsSystemGroupPurchase, 2);
    m.panels.stats->AllRefreshed();
    EXPECT_EQ(Looks(1), "O O O O") << "every group complete: all owned";
}

TEST_F(StatsPanelTest, AButtonTheBalanceCannotCoverStaysPurchasableInItsDimLookAndOpensTheShop) {
    // One below the price of 50, the largest balance that still falls short.
    m.SetBalance(1, 49);
    m.panels.stats->AllRefreshed();
    auto* button = Group(0).line0Buttons[0];
    EXPECT_EQ(button->status, StatsStatus::PurchaseWaiting);
    EXPECT_EQ(button->buttonImage->sprite, button->buttonDeActiveSprite);
    EXPECT_EQ(button->purchaseText->color, button->purchaseTextDeActiveColor);
    button->purchaseButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
    EXPECT_EQ(m.Balance(1), 49);
    EXPECT_EQ(m.Prefs().GetInt(PrefKeys::StatsSystemGroupPurchase(0), 0), 0);

    // Exactly the price is enough, and the repaint switches the look while the status stays
    // PurchaseWaiting.
    m.SetBalance(1, 50);
    m.panels.stats->AllRefreshed();
    EXPECT_EQ(button->buttonImage->sprite, button->buttonActiveSprite);
    EXPECT_EQ(button->purchaseText->color, button->purchaseTextActiveColor);
}

TEST_F(StatsPanelTest, AButtonOfAGroupNeverMadeCurrentIgnoresTaps) {
    m.SetBalance(1, 500);
    // The handlers are called directly because a disabled button hides its purchase area. Group 1
    // has not run FirstSet, so _upgradeGroup is null and the balance of 500 stays as it is.
    Group(1).line0Buttons[0]->PurchaseButtonOnClick();
    Group(1).statsButtonBig->PurchaseButtonOnClick();
    EXPECT_EQ(m.Balance(1), 500);
    EXPECT_EQ(m.bus.Count(EventTypes::CurrencySpent), 0);
}

}  // namespace
