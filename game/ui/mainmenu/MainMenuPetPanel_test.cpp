/*
 * Plays the pet panel through its whole life in a world of built menu panels, by tapping buttons
 * and letting measured time pass. The tests cover buying and cracking the egg, the locked and
 * short-balance cases, the upgrade prices, and the unlock card on its own. Preferences and
 * balances are set before the panel is opened or redrawn, because it reads them at that moment.
 */
#include "game/ui/mainmenu/MainMenuPetPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/ui/BlockRaycastPanel.h"
#include "game/ui/mainmenu/MainMenuUnlockItemPanel.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"
#include "game/ui/tutorial/TutorialPopups.h"

namespace {

namespace UI = Game::Scripts::QuarryRaiders::UI;
namespace MM = UI::MainMenu;
using MM::fixtures::MenuPanelsWorld;
using Game::Scripts::QuarryRaiders::FightSystem::MainMenuUnlockObjectType;
using Game::Scripts::QuarryRaiders::FightSystem::PetType;

class PetPanelTest : public ::testing::Test {
protected:
    MM::MainMenuPetPanel& Pet() { return *m.panels.pet; }
    bool Shown(engine::GameObject* o) { return o->activeInHierarchy(); }
    bool Shown(engine::Component* c) { return Shown(c->gameObject()); }
    int Pref(const std::string& key) { return m.Prefs().GetInt(key, 0); }
    // Gives the panel 0.4 s after its appearance before a test touches it.
    void Open() {
        Pet().Appear();
        m.Seconds(0.4);
    }

    MenuPanelsWorld m;
};

// Ten cracks at 50 gems use up exactly the 500 set here, so the balance of 0 at the end also
// proves that ignored presses cost nothing.
TEST_F(PetPanelTest, AFreeEggTenCracksBehindTheBlockerThenTheUnlockCardAndThePetAtLevelOne) {
    m.Prefs().SetInt(PrefKeys::kLevel, 14);
    m.SetBalance(2, 500);
    Open();
    ASSERT_TRUE(Shown(Pet().purchaseButtonEggState));
    EXPECT_EQ(Pet().purchaseText->text, "FREE");
    EXPECT_FALSE(Shown(Pet().crackButtonObject));

    Pet().purchaseButtonEggState->Tap();
    EXPECT_EQ(m.bus.Count(EventTypes::CurrencySpent), 1) << "a free egg still spends 0";
    EXPECT_EQ(Pref(PrefKeys::PetPurchased(PetType::Pet1)), 1);
    // The egg stands on the backdrop at once, while the panel itself waits for the popup to be
    // continued.
    EXPECT_TRUE(Shown(m.panels.petShow->eggGameObject));
    m.Seconds(0.4);
    ASSERT_TRUE(Shown(m.panels.petOnBoarding));
    // Continuing redraws the panel, which replaces the purchase button with the crack button.
    m.panels.petOnBoarding->continueButton->Tap();
    EXPECT_TRUE(Shown(Pet().crackButtonObject));
    EXPECT_TRUE(Shown(Pet().tapTapAnim)) << "level 14 and gems for a crack";
    EXPECT_EQ(Pet().crackButtonPurchaseText->text, "<sprite name=\"Gem\">50");
    m.Seconds(0.4);

    auto* blocker = m.panels.blocker;
    for (int crack = 1; crack <= 10; ++crack) {
        SCOPED_TRACE(crack);
        ASSERT_TRUE(Pet().crackButton->Tap());
        EXPECT_TRUE(Shown(blocker));
        EXPECT_FALSE(Pet().crackButton->Tap()) << "behind the blocker";
        // A direct call goes round the blocker, so here the panel's own running flag has to
        // refuse.
        Pet().OnCrackButtonClick();
        EXPECT_EQ(Pref(PrefKeys::PetCrackCount(PetType::Pet1)), crack) << "a crack during the animation is ignored";
        // The checks lie close around the two steps: 0.78 s is just before the crack at 0.791, and
        // 0.81 just after it. Then 1.12 s is just before the end at 1.13, and 1.17 after it.
        m.Seconds(0.78);
        EXPECT_FLOAT_EQ(Pet().crackProgressImage->fillAmount(), static_cast<float>(crack - 1) / 10.0f);
        m.Seconds(0.03);
        EXPECT_FLOAT_EQ(Pet().crackProgressImage->fillAmount(), static_cast<float>(crack) / 10.0f);
        m.Seconds(0.31);
        EXPECT_TRUE(Shown(blocker)) << "the second step runs 0.339 s";
        m.Seconds(0.05);
        EXPECT_FALSE(Shown(blocker));
        // The tenth crack is left out, since it keeps the panel locked until the card is
        // continued.
        if (crack < 10) {
            EXPECT_TRUE(Pet().buttonCrackCanvasGroup->interactable);
            EXPECT_FALSE(Pet()._crackAnimPlaying);
        }
    }
    EXPECT_EQ(m.Balance(2), 0);
    EXPECT_EQ(Pref(PrefKeys::PetCrackCompleted(PetType::Pet1)), 1);
    // One for each crack; the purchase raises none.
    EXPECT_EQ(m.bus.Count(EventTypes::UpdateMmIndicator), 10);

    auto* card = m.panels.unlockCard;
    ASSERT_TRUE(Shown(card));
    EXPECT_TRUE(Shown(card->openObjects[0]));
    EXPECT_FALSE(Shown(card->openObjects[1]));
    EXPECT_TRUE(Pet()._crackAnimPlaying) << "until the card is continued";
    m.Seconds(0.4);
    EXPECT_EQ(card->confettiImage->playCount, 1);
    EXPECT_EQ(card->unlockNameText->text, "Ember hatched!");
    card->continueButton->Tap();
    // A second press on the card must leave the same end state.
    card->continueButton->Tap();
    m.Seconds(0.1);
    EXPECT_TRUE(Shown(Pet().petStateGameObject));
    EXPECT_FALSE(Shown(Pet().eggStateGameObject));
    // A saved level of 0 is shown as 1.
    EXPECT_EQ(Pet().petLevelText->text, "Level 1");
    EXPECT_EQ(Pet().damageText->text, "50");
    EXPECT_TRUE(Shown(m.panels.petShow->petGameObject));
    EXPECT_FALSE(Shown(m.panels.petShow->eggGameObject));
    EXPECT_TRUE(Pet().buttonCrackCanvasGroup->interactable);
    EXPECT_FALSE(Pet()._crackAnimPlaying);
}

TEST_F(PetPanelTest, ALockedEggShowsItsLevelAndShortBalancesOpenTheShop) {
    m.Prefs().SetInt(PrefKeys::kLevel, 13);
    Open();
    EXPECT_TRUE(Shown(Pet().lockButton));
    EXPECT_FALSE(Shown(Pet().purchaseButtonEggState));
    EXPECT_EQ(Pet().lockButtonText->text, "Unlocks at 15");

    m.Prefs().SetInt(PrefKeys::kLevel, 14);
    m.Prefs().SetInt(PrefKeys::PetPurchased(PetType::Pet1), 1);
    // One gem short of the price of 50, so there is no hint and the tap leads to the shop.
    m.SetBalance(2, 49);
    // Redraws in place, since the preferences were changed behind the open panel.
    Pet().SetPet(Pet().activePetData);
    EXPECT_FALSE(Shown(Pet().tapTapAnim));
    Pet().crackButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
    // Neither a crack nor a gem may be lost on the way to the shop.
    EXPECT_EQ(Pref(PrefKeys::PetCrackCount(PetType::Pet1)), 0);
    EXPECT_EQ(m.Balance(2), 49);
}

// The costs are 20, then 30, then 30 again: 90 falls to 70, 40 and 10. Each upgrade adds 5 damage,
// so two of them raise 50 to 60.
TEST_F(PetPanelTest, UpgradesAddDamageAndThePriceStaysAtTheLastCost) {
    m.Prefs().SetInt(PrefKeys::PetCrackCompleted(PetType::Pet1), 1);
    m.SetBalance(2, 90);
    Open();
    EXPECT_EQ(Pet().purchaseCostTexts[0]->text, "<sprite name=\"Gem\">20");
    Pet().upgradeButton->Tap();
    Pet().upgradeButton->Tap();
    EXPECT_EQ(m.Balance(2), 40);
    EXPECT_EQ(Pet().purchaseCostTexts[0]->text, "<sprite name=\"Gem\">30") << "past the list the last cost";
    EXPECT_EQ(Pet().damageText->text, "60");
    Pet().upgradeButton->Tap();
    EXPECT_EQ(m.Balance(2), 10);
    // The 10 gems left are below 30, so the buttons change places.
    EXPECT_FALSE(Shown(Pet().upgradeButton));
    EXPECT_TRUE(Shown(Pet().upgradeDisableButton));
    Pet().upgradeDisableButton->Tap();
    EXPECT_TRUE(m.ShopOpened());
    m.Seconds(0.1);
    // Three paid upgrades and no more; the tap on the disabled button added none.
    EXPECT_EQ(Pref(PrefKeys::PetLevel(PetType::Pet1)), 3);
}

TEST_F(PetPanelTest, TheUnlockCardWithoutPicturesShowsNoneAndItsConfettiPlaysOncePerVisit) {
    auto* card = m.panels.unlockCard;
    // With an empty list the card must open without reaching for a picture.
    card->openObjects.clear();
    int continued = 0;
    card->OpenUnlockCard(MainMenuUnlockObjectType::Egg1, "Pet1NamePanel", [&] { ++continued; });
    m.Seconds(0.5);
    card->continueButton->Tap();
    m.Seconds(0.5);
    card->OpenUnlockCard(MainMenuUnlockObjectType::Pet1, "Pet1NamePanel", [&] { ++continued; });
    m.Seconds(0.5);
    card->continueButton->Tap();
    EXPECT_EQ(continued, 2);
    // Both openings ran their own callback, but the second did not start the confetti again.
    EXPECT_EQ(card->confettiImage->playCount, 1);
}

}  // namespace
