/*
 * Checks what the home panel shows from saved progress: the mark for hard levels, and the map
 * title with its two rewards. Each case saves its preferences before Open builds the panel, so the
 * first display already reflects them. The second test then changes the language under an open
 * panel and expects the title to follow.
 */
#include "game/ui/mainmenu/MainMenuMainPanel.h"

#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "game/framework/DataManager.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/testing/MenuThemes.h"

namespace {

namespace prefab = Game::Scripts::QuarryRaiders::UI::prefab;
namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using MM::MainMenuMainPanel;
using engine::PlayerPrefs;

// The home panel over two five-level maps, localized in English and Turkish.
class HomePanelTest : public ::testing::Test {
protected:
    // The theme key has a text in both languages, so a title that failed to switch would be
    // noticed.
    HomePanelTest() {
        w.l10n.package->SetText("en", "Desert", "Desert Road");
        w.l10n.package->SetText("tr", "Desert", "Çöl Yolu");
        auto* data = w.t.Make<DataManager>("Data");
        w.t.registry->dataManager = data;
        data->themeDataContainer = MM::fixtures::TwoMaps();
    }

    // Builds a new panel on each call with just the widgets these tests read; the buttons and
    // linked panels stay null. The step lets the world run once before a test looks at the result.
    MainMenuMainPanel* Open() {
        auto* home = prefab::MakePanel<MainMenuMainPanel>("Home", nullptr);
        auto* at = &home->transform();
        home->themeNameText = prefab::MakeText("ThemeName", at);
        home->mapCompletedReward1 = prefab::MakeText("Reward1", at);
        home->mapCompletedReward2 = prefab::MakeText("Reward2", at);
        home->hardLevelsButton = prefab::Make("HardLevels", at);
        home->Initialize();
        w.t.world->Step();
        return home;
    }

    Game::Scripts::SDK::Localization::fixtures::LocalizedWorld w;
};

TEST_F(HomePanelTest, TheHardLevelsMarkShowsFromLevelFourOnEvenLevels) {
    ASSERT_TRUE(w.started);
    const struct {
        int level;
        bool shown;
    } cases[] = {{0, false}, {3, false}, {4, true}, {5, false}, {6, true}, {11, false}};
    // Level 0 is even but below four, and 5 and 11 are high enough but odd, so each half of the
    // condition is tested alone.
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("Level", c.level);
        EXPECT_EQ(Open()->hardLevelsButton->activeSelf(), c.shown) << "saved Level " << c.level;
    }
}

TEST_F(HomePanelTest, TheThemeTextNumbersTheActiveMapAndFollowsTheLanguage) {
    ASSERT_TRUE(w.started);
    PlayerPrefs::SetInt("ThemeLevelCounter", 5);  // the second map's first level
    auto* home = Open();
    EXPECT_EQ(home->themeNameText->text, "2.Desert Road");
    // The second map pays its table amounts raised by its place in the cycle.
    EXPECT_EQ(home->mapCompletedReward1->text, "220");
    EXPECT_EQ(home->mapCompletedReward2->text, "20");

    // The same panel is read again without reopening it; only the language changed.
    ASSERT_TRUE(w.Select("tr"));
    w.t.world->Step();
    EXPECT_EQ(home->themeNameText->text, "2.Çöl Yolu");
}

}  // namespace
