/*
 * Checks selection, pricing, unlocking and purchase in the heroes panel against preferences and
 * balances that each test sets itself. Open goes through the navigation bar, as a player would,
 * and leaves the blue melee fighter selected. Changing a preference does not redraw anything, so
 * the tests select a character again before they look at the panel. Recorded events, log lines and
 * analytics show what a purchase reported and that a refused one spent nothing.
 */
#include "game/ui/mainmenu/MainMenuDeckPanel.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Widgets.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using MM::fixtures::MenuPanelsWorld;
using Type = Game::Scripts::QuarryRaiders::FightSystem::CharacterType;

class DeckPanelTest : public ::testing::Test {
protected:
    MM::MainMenuDeckPanel& Panel() { return *m.panels.heroes; }
    // Writes the level counted from 0, so level 9 here is what the panel shows as 10.
    void SetLevel(Type type, int level) { m.Prefs().SetInt(PrefKeys::UpgradeLevel(type), level); }
    int Level(Type type) { return m.Prefs().GetInt(PrefKeys::UpgradeLevel(type), 0); }
    bool Shown(engine::GameObject* object) { return object->activeSelf(); }
    // Which of the four purchase objects is up.
    std::string Area() {
        // The names are joined, so two objects shown together give a text such as "buydisabled"
        // and fail the comparison, as does an empty one.
        auto& p = Panel();
        std::string shown;
        if (Shown(p.purchaseButtonObject)) shown += "buy";
        if (Shown(p.purchaseEvolveButtonObject)) shown += "evolve";
        if (Shown(p.disablePurchaseButtonObject)) shown += "disabled";
        if (Shown(p.lockPurchaseButtonObject)) shown += "locked";
        return shown;
    }
    void Open() {
        m.heroesButton->ActiveButton();
        // Gives the panel time to finish opening and lets pending texts arrive.
        m.Seconds(0.4);
    }

    MenuPanelsWorld m;
};

TEST_F(DeckPanelTest, TheUpgradesFromTheLastLevelOfEachOfThreeStagesAreEvolutionsForPurpleGems) {
    m.SetBalance(1, 1000);
    struct Case {
        int level;
        const char* area;
        bool barsShown;
    };
    // The evolutions fall on 9, 19 and 29, the last level of each stage. 8 and 10 check both sides
    // of the first one; at 30 and 45 no evolution is left, so the bars are gone and plain upgrades
    // go on.
    const Case cases[] = {{0, "buy", true},   {8, "buy", true},   {9, "evolve", true}, {10, "buy", true},
                          {19, "evolve", true}, {29, "evolve", true}, {30, "buy", false}, {45, "buy", false}};
    Open();
    for (const auto& c : cases) {
        SetLevel(Type::BlueMelee, c.level);
        Panel().CharacterSelect(Type::BlueMelee);
        EXPECT_EQ(Area(), c.area) << "level " << c.level;
        EXPECT_EQ(Shown(Panel().evolveProgressParent), c.barsShown) << "level " << c.level;
    }
    EXPECT_EQ(Panel().purchaseEvolveText->text, "<sprite name=\"Gem\"> 25");

    SetLevel(Type::BlueMelee, 29);
    // Exactly the price, which checks that an equal balance is accepted. The 1000 green gems must
    // stay untouched.
    m.SetBalance(2, 25);
    Panel().CharacterSelect(Type::BlueMelee);
    // Drops the events raised so far, so that the counts below belong to this one purchase.
    m.bus.raised.clear();
    Panel().purchaseEvolveButton->Tap();
    EXPECT_EQ(Level(Type::BlueMelee), 30);
    EXPECT_EQ(m.Balance(2), 0);
    EXPECT_EQ(m.Balance(1), 1000);
    EXPECT_EQ(Panel().skeletonGraphic->skinName(), "melee_4") << "the third evolution's skin";
    EXPECT_EQ(m.bus.Count(EventTypes::CharacterUpdate), 1);
    EXPECT_EQ(m.bus.Count(EventTypes::UpdateMmIndicator), 1);
    const auto event = m.w.standIns.analytics->Last("upgrade_character");
    ASSERT_TRUE(event.has_value());
    // Stays false when the parameter is absent, so a missing level fails the test as well as a
    // wrong one.
    bool reported = false;
    for (const auto& p : event->parameters)
        if (p.name == "character_level") reported = std::get<std::int64_t>(p.value) == 31;
    EXPECT_TRUE(reported) << "the new level, one-based";
}

TEST_F(DeckPanelTest, AnEvolutionWithoutPurpleGemsOpensTheShopAndSpendsNothing) {
    Open();
    // Set after opening, so the selection below is what makes the panel notice it. Green gems are
    // plentiful, to prove that they cannot pay for an evolution.
    SetLevel(Type::BlueMelee, 19);
    m.SetBalance(1, 500);
    Panel().CharacterSelect(Type::BlueMelee);
    ASSERT_EQ(Area(), "evolve") << "shown whatever the balances";
    Panel().purchaseEvolveButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
    EXPECT_EQ(Level(Type::BlueMelee), 19);
    EXPECT_EQ(m.Balance(1), 500);
    EXPECT_EQ(m.bus.Count(EventTypes::CurrencySpent), 0);
}

TEST_F(DeckPanelTest, PastTheLastPriceTheLastPriceIsChargedAndTheTextsFollowTheLevel) {
    // Enough for two purchases at 30 with 5 left over: 65, 35, 5. The second one pays 30 again
    // because the price no longer rises.
    m.SetBalance(1, 65);
    // Has to precede Open, whose automatic selection reads the level.
    SetLevel(Type::BlueMelee, 4);
    Open();
    EXPECT_EQ(Panel().purchaseText->text, "<sprite name=\"Emerald\"> 30");
    EXPECT_EQ(Panel().purchaseText2->text, "<sprite name=\"Emerald\"> 30");
    EXPECT_EQ(Panel().characterHealthText->text, "120");
    EXPECT_EQ(Panel().characterDamageText->text, "14");
    EXPECT_EQ(Panel().characterDefenceText->text, "33");
    EXPECT_EQ(Panel().characterLuckText->text, "6.0");
    EXPECT_EQ(Panel().characterBonusLuckText->text, "+0.3") << "0.25 rounds half away from zero";
    EXPECT_EQ(Panel().headerLevelText->text, "Level  5 ");
    Panel().purchaseButton->Tap();
    Panel().purchaseButton->Tap();
    EXPECT_EQ(m.Balance(1), 5);
    EXPECT_EQ(Level(Type::BlueMelee), 6);
    EXPECT_EQ(Area(), "disabled");
    Panel().upgradeDisableButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
}

TEST_F(DeckPanelTest, TheMinerHasItsOwnLayoutWithAFixedLevelLine) {
    Open();
    // Goes through the real button, so the marker's move is covered together with the layout
    // change.
    Panel().fighterButtons[0]->button->Tap();
    EXPECT_TRUE(Shown(Panel().minerStatsParent));
    EXPECT_FALSE(Shown(Panel().otherStatsParent));
    EXPECT_EQ(Panel().minerLevelText->text, "Level 1 ");
    EXPECT_EQ(Panel().minerSpeedText->text, "10");
    EXPECT_EQ(Panel().fighterButtons[0]->selectedObject->transform().position(),
              Panel().fighterButtons[0]->transform().position());
}

TEST_F(DeckPanelTest, ACharacterUnlocksAtItsLevelOnceItsCardWasShown) {
    Open();
    auto* archer = Panel().fighterButtons[2];
    struct Case {
        int level;
        int shown;
        bool unlocked;
    };
    // The first two cases each miss one condition, the level or the shown card; only the third
    // meets both.
    for (const Case c : {Case{4, 1, false}, Case{5, 0, false}, Case{5, 1, true}}) {
        m.Prefs().SetInt(PrefKeys::kLevel, c.level);
        m.Prefs().SetInt(PrefKeys::UnlockShowed(Type::BlueArcher), c.shown);
        archer->button->Tap();
        // A tap redraws the panel but not the button's own locked and unlocked roots, so they are
        // refreshed by hand.
        archer->Refresh();
        EXPECT_EQ(Area() == "locked", !c.unlocked) << "level " << c.level << ", card shown " << c.shown;
        EXPECT_EQ(Shown(archer->lockedRoot), !c.unlocked);
    }
    m.Prefs().SetInt(PrefKeys::kLevel, 0);
    archer->button->Tap();
    // The label is localized, so the world runs briefly before the text is read. It shows 6 for an
    // unlock level of 5.
    m.Seconds(0.1);
    EXPECT_EQ(Panel().unlockText->text, "Unlocks at  6 ");
}

TEST_F(DeckPanelTest, APurchaseAfterAFailedSelectionLogsAndBuysNothing) {
    Open();
    m.SetBalance(1, 100);
    // Opening had selected the melee fighter and 100 gems would pay for its upgrade, so a target
    // left over from that selection would show up as a purchase below.
    Panel().CharacterSelect(Type::BlueTank);
    EXPECT_TRUE(m.Logged("DeckPanel: Data not found for BlueTank"));
    m.bus.raised.clear();
    Panel().PurchaseButtonClicked();
    EXPECT_TRUE(m.Logged("DeckPanel: no character selected, nothing to buy"));
    EXPECT_EQ(m.bus.Count(EventTypes::CurrencySpent), 0);
    EXPECT_EQ(m.Balance(1), 100);
    EXPECT_EQ(Level(Type::BlueMelee), 0);
}

TEST_F(DeckPanelTest, TheRedDotFollowsTheBalanceAfterEachPurchase) {
    m.SetBalance(1, 10);
    // The indicator is asked directly just this once. After the purchase nothing here calls it, so
    // the dot has to react to what the purchase raises.
    m.panels.heroIndicator->UpdateIndicatorAction();
    EXPECT_TRUE(m.panels.heroIndicator->gameObject()->activeSelf());
    Open();
    Panel().purchaseButton->Tap();
    EXPECT_FALSE(m.panels.heroIndicator->gameObject()->activeSelf()) << "10 spent, the next upgrade costs 20";
}

}  // namespace
