/*
 * Runs the towers tab inside the whole test menu, tapping its buttons and reading back texts,
 * preferences and balances. The expected numbers come from the tower rows in MenuPanelsWorld: 3
 * upgrades at 200 each, then two tiers of 2 upgrades at 300 each. Setting a preference or a
 * balance raises no event here, so each test calls Refresh before it looks at the panel or taps.
 */
#include "game/ui/mainmenu/TowerAreaPanelController.h"

#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/TabPanelController.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using MM::fixtures::MenuPanelsWorld;

class TowerAreaTest : public ::testing::Test {
protected:
    TowerAreaTest() {
        m.heroesButton->ActiveButton();
        // Opening by value passes over the tab's lock, so the fixture needs no saved level.
        m.panels.heroes->tabPanelController->OpenTabPanel(MM::TabPanels::Towers);
        m.Seconds(0.4);
    }
    MM::TowerAreaPanelController& Tower() { return *m.panels.tower; }
    int Pref(const char* key) { return m.Prefs().GetInt(key, 0); }
    // Joins the names of the visible buttons, so comparing with one word also proves that the
    // other two are hidden.
    std::string Buttons() {
        std::string shown;
        if (Tower().upgradeButton->gameObject()->activeSelf()) shown += "upgrade";
        if (Tower().evolveUpgradeButton->gameObject()->activeSelf()) shown += "evolve";
        if (Tower().upgradeButtonDisable->gameObject()->activeSelf()) shown += "disabled";
        return shown;
    }

    MenuPanelsWorld m;
};

TEST_F(TowerAreaTest, TheFirstUpgradeIsFreeAndATiersLastUpgradeMovesToTheNextTier) {
    EXPECT_EQ(Tower().upgradeButtonTexts[0]->text, "FREE");
    EXPECT_EQ(Tower().towerLevelText->text, "Level 1");
    EXPECT_EQ(Tower().towerHealthText->text, "3");
    EXPECT_EQ(Tower().towerImage->sprite.name, "tower_wood");
    EXPECT_EQ(Buttons(), "upgrade") << "free whatever the balance";

    Tower().upgradeButton->Tap();
    EXPECT_EQ(m.bus.Count(EventTypes::CurrencySpent), 0);
    EXPECT_EQ(Pref(PrefKeys::kTotalTowerLevel), 1);
    EXPECT_EQ(Tower().towerHealthText->text, "4");
    EXPECT_EQ(Tower().upgradeButtonTexts[1]->text, "<sprite name=\"Gem\">200");
    // The balance is 0 and the next upgrade costs 200.
    EXPECT_EQ(Buttons(), "disabled");
    EXPECT_FLOAT_EQ(Tower().evolveProgressImages[0]->fillAmount(), 1.0f / 3.0f);

    // Pays for exactly two upgrades: 400 to 200 to 0. With the free one, that completes the first
    // tier's three.
    m.SetBalance(2, 400);
    Tower().Refresh();
    Tower().upgradeButton->Tap();
    EXPECT_EQ(m.Balance(2), 200);
    EXPECT_EQ(Buttons(), "evolve") << "the next upgrade completes the tier";
    Tower().evolveUpgradeButton->Tap();
    EXPECT_EQ(m.Balance(2), 0);
    // The stored tier counts from 0 while the label counts from 1, so 1 here goes with Level 2
    // below.
    EXPECT_EQ(Pref(PrefKeys::kTowerLevel), 1);
    EXPECT_EQ(Pref(PrefKeys::kTowerEvolveCounterLevel), 0);
    EXPECT_EQ(Tower().towerImage->sprite.name, "tower_stone");
    EXPECT_EQ(Tower().towerLevelText->text, "Level 2");
    EXPECT_FALSE(Tower().maxLevelObject->activeSelf());
    EXPECT_FLOAT_EQ(Tower().evolveProgressImages[1]->fillAmount(), 0.0f);
    EXPECT_EQ(Buttons(), "disabled");
}

TEST_F(TowerAreaTest, AnEvolveTapWithoutTheBalanceOpensTheShopAndChangesNothing) {
    // A total above 0 ends the free state, and a counter of 2 is one short of the tier's 3. The
    // balance is then a single unit below the price of 200.
    m.Prefs().SetInt(PrefKeys::kTotalTowerLevel, 2);
    m.Prefs().SetInt(PrefKeys::kTowerEvolveCounterLevel, 2);
    m.SetBalance(2, 199);
    Tower().Refresh();
    ASSERT_EQ(Buttons(), "evolve") << "shown whatever the balance";
    Tower().evolveUpgradeButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
    EXPECT_EQ(m.Balance(2), 199);
    EXPECT_EQ(Pref(PrefKeys::kTotalTowerLevel), 2);
    EXPECT_EQ(Pref(PrefKeys::kTowerLevel), 0);
}

TEST_F(TowerAreaTest, AtTheLastTierUpgradesStillAddHitPoints) {
    // Index 2 is the last of the three rows, and a total of 5 is the 3 + 2 upgrades of the tiers
    // before it.
    m.Prefs().SetInt(PrefKeys::kTowerLevel, 2);
    m.Prefs().SetInt(PrefKeys::kTotalTowerLevel, 5);
    m.SetBalance(2, 900);
    Tower().Refresh();
    EXPECT_TRUE(Tower().maxLevelObject->activeSelf());
    // Three upgrades at 300 use up the 900. The counter goes 1, then 2 and back to 0, then 1, and
    // the hit points are the base 3 plus the total of 8.
    for (int i = 0; i < 3; ++i) Tower().OnUpgradeButtonClick();
    EXPECT_EQ(Pref(PrefKeys::kTotalTowerLevel), 8);
    EXPECT_EQ(Tower().towerHealthText->text, "11");
    EXPECT_EQ(Pref(PrefKeys::kTowerLevel), 2);
    EXPECT_EQ(Pref(PrefKeys::kTowerEvolveCounterLevel), 1) << "the counter cycles at the last tier";
    EXPECT_EQ(m.Balance(2), 0);
}

}  // namespace
