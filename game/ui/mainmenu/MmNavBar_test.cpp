/*
 * Drives a real navigation bar and a real tab strip inside a simulated world and checks which
 * panels open, in what order and behind which locks. The base fixture loads two tutorial entries,
 * builds the bar and hooks up three panels that write to one log, so a test can tap a button and
 * read the calls back in sequence. Tests then step the world's time until the fades are over
 * before they look at the final state. The tab fixture builds on the same world, where the saved
 * level, a saved key and the chosen language decide how a tab looks.
 */
#include "game/ui/mainmenu/MmNavBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/DataManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/ShopPrefabs.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MainMenuPrefabs.h"
#include "game/ui/mainmenu/TabPanelController.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
namespace prefab = Game::Scripts::QuarryRaiders::UI::prefab;
using Game::Scripts::QuarryRaiders::FightSystem::OnBoardingType;

// A panel that writes its appearances and disappearances into a shared log.
class LogPanel : public PanelManager {
public:
    // Points at the fixture's vector and is not owned; it has to be set before the first Appear or
    // Disappear, since both use it unchecked.
    std::vector<std::string>* log = nullptr;
    void Appear(const EventArgsPtr& args) override {
        // Written before the base call, so an entry marks the moment the call arrives and not the
        // end of a fade.
        log->push_back(gameObject()->name + " appears");
        PanelManager::Appear(args);
    }
    void Disappear() override {
        log->push_back(gameObject()->name + " disappears");
        PanelManager::Disappear();
    }
};

// Shares one world, one bar and one log between the tests below; the shop gets no panel here, so
// the test that needs it wires its own.
class MenuFrameTest : public ::testing::Test {
protected:
    MenuFrameTest() : w({{"Level", "Level"}, {"Towers", "Towers"}}) {
        auto* data = w.t.Make<DataManager>("Data");
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        // The numbers are compared with the saved "Level", while the lock labels show one more:
        // the entry 6 reads "Level 7" and the entry 9 reads "Level 10".
        data->onBoardingDataContainer->onBoardingData = {{6, OnBoardingType::UpgradeStatsTutorial},
                                                         {9, OnBoardingType::LevelFailAndTowerTutorial}};
        w.t.registry->dataManager = data;
        bar = MM::BuildMmNavBar(nullptr);
        home = Panel("Home");
        heroes = Panel("Heroes");
        stats = Panel("Stats");
        bar->homeButtonController->_mainMenuMainPanel = home;
        bar->heroesButtonController->_mainMenuDeckPanel = heroes;
        bar->statsButtonController->_statsPanel = stats;
        w.t.world->Step();  // the buttons bind their taps
    }

    // Hands the log to the panel right after making it, before anything can make it appear.
    LogPanel* Panel(const std::string& name) {
        auto* panel = prefab::MakePanel<LogPanel>(name, nullptr);
        panel->log = &log;
        return panel;
    }
    // Asks for full alpha as well as an active object, so a panel still in the middle of a fade
    // does not count as open.
    static bool Open(PanelManager* panel) {
        return panel->gameObject()->activeSelf() && panel->canvasGroup->alpha() == 1.0f;
    }

    Game::Scripts::SDK::Localization::fixtures::LocalizedWorld w;
    MM::MmNavBar* bar = nullptr;
    LogPanel* home = nullptr;
    LogPanel* heroes = nullptr;
    LogPanel* stats = nullptr;
    std::vector<std::string> log;
};

TEST_F(MenuFrameTest, ATapFadesThePreviousPanelOutBeforeTheNextAppears) {
    // Gives the bar a panel to fade out later; the log is cleared afterwards so that it holds only
    // what the tap causes.
    bar->homeButtonController->ActiveButton();  // the scene opens home first
    w.t.world->StepSeconds(1.0f);
    log.clear();

    ASSERT_TRUE(bar->heroesButtonController->button->Tap());
    // No time has passed since the tap, so both calls happen within it, the old panel's first.
    EXPECT_EQ(log, (std::vector<std::string>{"Home disappears", "Heroes appears"}));
    EXPECT_EQ(bar->lastActiveButton, bar->heroesButtonController);
    EXPECT_TRUE(bar->heroesButtonController->activeButtonGameObject->activeSelf());
    EXPECT_FALSE(bar->heroesButtonController->inActiveButtonGameObject->activeSelf());
    EXPECT_FALSE(bar->homeButtonController->active);
    EXPECT_TRUE(bar->homeButtonController->inActiveButtonGameObject->activeSelf());
    // One second is enough for both fades: the new panel reaches full alpha and the old one's
    // object is switched off.
    w.t.world->StepSeconds(1.0f);
    EXPECT_TRUE(Open(heroes));
    EXPECT_FALSE(home->gameObject()->activeSelf());

    // The active button again: its panel appears once more, the bar stays as it is.
    log.clear();
    ASSERT_TRUE(bar->heroesButtonController->button->Tap());
    EXPECT_EQ(log, (std::vector<std::string>{"Heroes appears"}));
    EXPECT_TRUE(bar->heroesButtonController->active);
    EXPECT_EQ(bar->lastActiveButton, bar->heroesButtonController);
}

TEST_F(MenuFrameTest, TheStatsButtonUnlocksAtTheStatsTutorialsLevel) {
    auto* button = bar->statsButtonController;
    // 5 is one short of the entry 6, the highest level at which the button is still locked.
    w.t.world->Prefs().SetInt("Level", 5);
    // Run again after each change of the saved level, because the lock is worked out from it here.
    button->Initialize();
    w.t.world->Step();
    EXPECT_TRUE(button->locked);
    EXPECT_TRUE(button->lockedGameObject->activeSelf());
    EXPECT_FALSE(button->inActiveButtonGameObject->activeSelf());
    EXPECT_EQ(button->unLockLevelText->text, "Level 7");
    EXPECT_FALSE(button->button->Tap());  // the locked look takes no taps
    EXPECT_TRUE(log.empty());

    // A tutorial still opens the panel through the button, and the bar keeps its state.
    button->ActiveButton();
    EXPECT_EQ(log, (std::vector<std::string>{"Stats appears"}));
    // Home was never opened in this test, so the bar already counts it as the last active button
    // when it is built.
    EXPECT_EQ(bar->lastActiveButton, bar->homeButtonController);

    // 6 equals the entry, which shows that the bound is inclusive: the lock goes at that level,
    // not after it.
    w.t.world->Prefs().SetInt("Level", 6);
    button->Initialize();
    EXPECT_FALSE(button->locked);
    EXPECT_FALSE(button->lockedGameObject->activeSelf());
    EXPECT_TRUE(button->inActiveButtonGameObject->activeSelf());
    EXPECT_TRUE(button->button->Tap());
    EXPECT_EQ(bar->lastActiveButton, button);
}

TEST_F(MenuFrameTest, TheMainMenuShopClosesBackHomeThroughTheBar) {
    auto* shop = Game::Scripts::QuarryRaiders::UI::BuildShopPanel(nullptr, {}, true);
    // The link goes both ways: the shop needs the bar to get back home, and the bar's shop button
    // needs the shop to open it.
    shop->navBar = bar;
    bar->shopButtonController->_shopPanel = shop;
    shop->Initialize();
    bar->homeButtonController->ActiveButton();
    w.t.world->StepSeconds(1.0f);

    ASSERT_TRUE(bar->shopButtonController->button->Tap());
    w.t.world->StepSeconds(1.0f);
    EXPECT_TRUE(Open(shop));
    EXPECT_FALSE(home->gameObject()->activeSelf());
    log.clear();
    ASSERT_TRUE(shop->closeButton->Tap());
    // The shop is not a LogPanel, so only home leaves an entry; that the shop closes is checked
    // through its object further down.
    EXPECT_EQ(log, (std::vector<std::string>{"Home appears"}));
    EXPECT_EQ(bar->lastActiveButton, bar->homeButtonController);
    EXPECT_FALSE(bar->shopButtonController->active);
    w.t.world->StepSeconds(1.0f);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(Open(home));
}

class TabsTest : public MenuFrameTest {
protected:
    // Builds one tab with all its objects under a root of its own. The tutorial type is the same
    // for each tab, so a lockable one opens at the saved level 9 unless its key forces it.
    MM::TabData MakeTab(MM::TabPanels value, const std::string& title, bool lockTab, const std::string& forceOpenKey) {
        auto* root = prefab::Make(title + "Tab", nullptr);
        MM::TabData tab;
        tab.tabPanel = value;
        tab.activeTabObject = prefab::Make("Active", &root->transform());
        tab.deActiveTabObject = prefab::Make("DeActive", &root->transform());
        tab.lockTabObject = prefab::Make("Lock", &root->transform());
        tab.panelObject = prefab::Make("Content", &root->transform());
        tab.panelPunchAnim = tab.panelObject->AddComponent<PunchAnim>();
        tab.panelObject->SetActive(false);  // a tab's content shows once it opens
        tab.tabButton = prefab::MakeButton("TabButton", &root->transform());
        tab.titleText = prefab::MakeText("Title", &root->transform());
        // Differs from the title on purpose, so a test can tell whether the strip has written to
        // the text.
        tab.titleText->text = "authored";
        tab.title = title;
        tab.lockTab = lockTab;
        tab.onBoardingType = OnBoardingType::LevelFailAndTowerTutorial;
        tab.forceOpenKey = forceOpenKey;
        return tab;
    }
    // Makes a strip whose first tab can't be locked and whose second can. The saved level and key
    // must be set before the call, because Initialize runs inside it; the step after it lets the
    // buttons bind their taps.
    MM::TabPanelController* Strip(const std::string& forceOpenKey) {
        auto* strip = w.t.Make<MM::TabPanelController>("Tabs");
        strip->tabDataArray = {MakeTab(MM::TabPanels::Fighters, "Fighters", false, ""),
                               MakeTab(MM::TabPanels::Towers, "Towers", true, forceOpenKey)};
        strip->Initialize();
        w.t.world->Step();
        return strip;
    }
};

TEST_F(TabsTest, ALockableTabOpensAtItsLevelOrWhenItsKeyForcesIt) {
    // With the entry at 9, level 8 stays locked and level 9 opens by itself. The rows at level 0
    // can open only through the key, so they show which stored value and which tab setting count.
    struct Case {
        int level;
        int forced;  // "TowerTabUnlock"; -1 leaves it unset
        std::string key;
        bool open;
        std::string title;
    } cases[] = {
        {8, -1, "TowerTabUnlock", false, "Level 10"},
        {9, -1, "TowerTabUnlock", true, "Towers"},
        {0, 1, "TowerTabUnlock", true, "Towers"},
        {0, 2, "TowerTabUnlock", false, "Level 10"},  // only 1 forces it
        {0, 1, "", false, "Level 10"},                // a tab without a key is not forced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " forced " << c.forced << " key '" << c.key << "'");
        w.t.world->Prefs().SetInt("Level", c.level);
        // All rows share one set of preferences, so the value of the row before must go, or a row
        // with -1 could still find a forced key.
        w.t.world->Prefs().DeleteKey("TowerTabUnlock");
        if (c.forced >= 0) w.t.world->Prefs().SetInt("TowerTabUnlock", c.forced);
        auto* strip = Strip(c.key);
        auto& fighters = strip->tabDataArray[0];
        auto& towers = strip->tabDataArray[1];
        // The first tab opens; the fighters tab keeps its authored title.
        EXPECT_EQ(strip->LastSelectedTab(), &fighters);
        EXPECT_TRUE(fighters.panelObject->activeSelf());
        EXPECT_EQ(fighters.titleText->text, "authored");
        EXPECT_EQ(towers.titleText->text, c.title);
        EXPECT_EQ(towers.lockTabObject->activeSelf(), !c.open);
        // Tap reports whether the button took the tap, so a locked tab must answer false and leave
        // the fighters tab open.
        EXPECT_EQ(towers.tabButton->Tap(), c.open);
        EXPECT_EQ(towers.panelObject->activeSelf(), c.open);
        EXPECT_EQ(fighters.panelObject->activeSelf(), !c.open);
        // A locked tab shows neither its active nor its inactive look, only the lock.
        if (!c.open) {
            EXPECT_FALSE(towers.activeTabObject->activeSelf());
            EXPECT_FALSE(towers.deActiveTabObject->activeSelf());
        }
    }
}

TEST_F(TabsTest, CallersMayOpenALockedTabAndAnUnknownValueOnlyClosesTheOpenOne) {
    auto* strip = Strip("TowerTabUnlock");
    auto& fighters = strip->tabDataArray[0];
    auto& towers = strip->tabDataArray[1];
    // Opens the tab by a direct call and not by a tap, so the lock doesn't hold it back; the tab
    // open before is closed and gets its inactive look.
    strip->OpenTabPanel(MM::TabPanels::Towers);
    EXPECT_TRUE(towers.panelObject->activeSelf());
    EXPECT_TRUE(towers.activeTabObject->activeSelf());
    EXPECT_FALSE(fighters.panelObject->activeSelf());
    EXPECT_TRUE(fighters.deActiveTabObject->activeSelf());

    // 7 belongs to neither tab of the strip, so the open one closes and nothing takes its place.
    strip->OpenTabPanel(static_cast<MM::TabPanels>(7));
    EXPECT_FALSE(towers.panelObject->activeSelf());
    EXPECT_TRUE(towers.deActiveTabObject->activeSelf());
    EXPECT_EQ(strip->LastSelectedTab(), &towers);  // still the last one opened
}

TEST_F(TabsTest, ALanguageChangeRetitlesOnlyLockableTabs) {
    w.l10n.package->SetText("tr", "Level", "Seviye");
    w.l10n.package->SetText("tr", "Towers", "Kuleler");
    // 2 is below 9, so the towers tab is locked and its text is the level label. That is why the
    // new language gives "Seviye 10" and not "Kuleler".
    w.t.world->Prefs().SetInt("Level", 2);
    auto* strip = Strip("TowerTabUnlock");
    ASSERT_TRUE(w.Select("tr"));
    EXPECT_EQ(strip->tabDataArray[1].titleText->text, "Seviye 10");
    // A tab that can't be locked keeps its own text, whatever the language.
    EXPECT_EQ(strip->tabDataArray[0].titleText->text, "authored");
}

}  // namespace
