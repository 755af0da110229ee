/*
 * Opens the settings panel in a stepped test world, presses its buttons and checks what is
 * visible, what is stored and which events are raised. Open does the whole setup in the order the
 * panel needs, and half-second steps between presses let panels finish appearing or disappearing.
 */
#include "game/ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/SettingsManager.h"
#include "game/framework/testing/BusRecord.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/LanguagePanel.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
using engine::PlayerPrefs;

class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() {
        t.registry->settingsManager = std::make_shared<SettingsManager>();
        // The observer keeps raised events in order, which the last test relies on.
        t.Bus().raiseObserver = bus.Observer();
    }
    QR::SettingsPanel& Open(bool inGame) {
        // The manager is initialized here and not in the constructor, so a test can write
        // preferences first and have them loaded.
        t.registry->settingsManager->Initialize();
        panel = QR::UI::BuildSettingsPanel(nullptr, inGame);
        panel->Initialize();
        panel->Appear(nullptr);
        t.world->StepSeconds(0.5f);
        return *panel;
    }
    static bool Visible(engine::Button* b) { return b->gameObject()->activeInHierarchy(); }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    Game::Scripts::Framework::fixtures::BusRecord bus;
    QR::SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, SwitchesOpenAsStoredAndAPressStoresTheOtherState) {
    // Only music has a stored value; the sound switch opens on without one.
    PlayerPrefs::SetInt("MusicState", 0);
    auto& p = Open(false);
    EXPECT_TRUE(Visible(p.musicToggle->offButton));
    EXPECT_FALSE(Visible(p.musicToggle->onButton));
    EXPECT_TRUE(Visible(p.soundToggle->onButton));
    EXPECT_FALSE(p.reStoreObject->activeSelf());  // restoring purchases is not offered

    ASSERT_TRUE(p.musicToggle->offButton->Tap());
    EXPECT_TRUE(Visible(p.musicToggle->onButton));
    EXPECT_TRUE(p.musicToggle->onPunchAnim->punchTween.IsActive());
    EXPECT_EQ(PlayerPrefs::GetInt("MusicState", -1), 1);
    EXPECT_TRUE(t.registry->settingsManager->music);

    ASSERT_TRUE(p.soundToggle->onButton->Tap());
    EXPECT_EQ(PlayerPrefs::GetInt("SoundFxState", -1), 0);
    EXPECT_FALSE(t.registry->settingsManager->soundFx);

    // Reopened, the panel reads the stored switches again.
    p.Disappear();
    t.world->StepSeconds(0.5f);
    // Changed behind the closed panel, whose toggle was last drawn as on. Only a fresh read when
    // it is enabled can show it as off.
    t.registry->settingsManager->Music(false);
    p.Appear(nullptr);
    EXPECT_TRUE(Visible(p.musicToggle->offButton));
    EXPECT_TRUE(Visible(p.soundToggle->offButton));

    ASSERT_TRUE(p.languageButton->Tap());
    EXPECT_TRUE(p.languagePanel->gameObject()->activeSelf());
}

TEST_F(SettingsPanelTest, TheMainMenuCopyNeitherPausesNorOffersLeaving) {
    auto& p = Open(false);
    EXPECT_FALSE(Visible(p.goToMainMenuButton));
    // In a level this press would raise OnResume, so the zero counts below cover closing as well
    // as opening.
    p.closeButton->Tap();
    EXPECT_EQ(bus.Count(EventTypes::OnPause), 0);
    EXPECT_EQ(bus.Count(EventTypes::OnResume), 0);
}

TEST_F(SettingsPanelTest, TheLevelCopyPausesWhileOpenAndYesResumesBeforeLeaving) {
    auto& p = Open(true);
    EXPECT_EQ(bus.Count(EventTypes::OnPause), 1);
    ASSERT_TRUE(p.closeButton->Tap());
    EXPECT_EQ(bus.Count(EventTypes::OnResume), 1);

    p.Appear(nullptr);
    t.world->StepSeconds(0.5f);
    ASSERT_TRUE(p.goToMainMenuButton->Tap());
    t.world->StepSeconds(0.5f);
    // No closes just the confirmation, which is why the leave button can be pressed again below.
    ASSERT_TRUE(p.quitNoButton->Tap());
    t.world->StepSeconds(0.5f);
    EXPECT_FALSE(p.quitConfirmPanel->gameObject()->activeSelf());
    ASSERT_TRUE(p.goToMainMenuButton->Tap());
    t.world->StepSeconds(0.5f);
    // Drops the pause events of the two openings and the earlier resume, so exactly the two events
    // of the yes button are left to compare.
    bus.raised.clear();
    ASSERT_TRUE(p.quitYesButton->Tap());
    ASSERT_EQ(bus.raised.size(), 2u);
    EXPECT_EQ(bus.raised[0].type, EventTypes::OnResume);
    EXPECT_EQ(bus.raised[1].type, EventTypes::GoToMainMenu);
}

}  // namespace
