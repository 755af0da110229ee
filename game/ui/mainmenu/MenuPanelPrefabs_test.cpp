/*
 * Walks one player session through the menu by pressing buttons and letting simulated time pass,
 * then checks which panels are up and which bar button is active. The order is heroes, shop, pet,
 * stats, home, and each step starts from the state the previous one left, so the steps can't be
 * reordered.
 */
#include "game/ui/mainmenu/MenuPanelPrefabs.h"

#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuPetPanel.h"
#include "game/ui/mainmenu/MainMenuStatsPanel.h"
#include "game/ui/mainmenu/testing/MenuPanelsWorld.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using MM::fixtures::MenuPanelsWorld;

// A panel in the middle of a fade is neither Up nor Down.
bool Up(PanelManager* panel) { return panel->gameObject()->activeSelf() && panel->canvasGroup->alpha() > 0.99f; }
bool Down(PanelManager* panel) { return !panel->gameObject()->activeSelf(); }

TEST(MenuPanelsInTheBarTest, TheBarsButtonsOpenThePanelsAndAShortBalanceSwitchesToTheShop) {
    MenuPanelsWorld m;
    auto* bar = m.bar;
    ASSERT_TRUE(bar->heroesButtonController->button->Tap());
    m.Seconds(0.4);
    EXPECT_TRUE(Up(m.panels.heroes));
    ASSERT_TRUE(m.panels.heroes->disablePurchaseButtonObject->activeSelf()) << "no gems for the footman's upgrade";

    ASSERT_TRUE(m.panels.heroes->upgradeDisableButton->Tap());
    // The bar's flags change during the tap itself, so they are checked before time advances.
    EXPECT_TRUE(bar->shopButtonController->active);
    EXPECT_FALSE(bar->heroesButtonController->active);
    m.Seconds(0.4);
    EXPECT_TRUE(Up(m.shop));
    EXPECT_TRUE(Down(m.panels.heroes)) << "the panel that sent the player to the shop fades out";

    ASSERT_TRUE(bar->petButtonController->button->Tap());
    m.Seconds(0.4);
    EXPECT_TRUE(Up(m.panels.pet));
    EXPECT_TRUE(Down(m.shop));
    // Called directly because a locked button takes no taps, while this call still opens its
    // panel.
    bar->statsButtonController->ActiveButton();
    m.Seconds(0.4);
    EXPECT_TRUE(Up(m.panels.stats));
    ASSERT_TRUE(m.panels.stats->closeButton->Tap());
    m.Seconds(0.4);
    EXPECT_TRUE(bar->homeButtonController->active);
    EXPECT_TRUE(Down(m.panels.stats));
    EXPECT_EQ(m.panels.heroIndicator->transform().parent(), &bar->heroesButtonController->transform());
}

}  // namespace
