#include "game/liveops/DebugOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "platform/Services.h"
#include "platform/debug/DebugConsole.h"

namespace {

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::debug::DebugConsole;
using platform::debug::OptionKind;

// The event handlers capture this object's address, so a DebugWorld has to stay where it was
// built; a copied or moved one would leave them writing to the old place.
struct DebugWorld : LiveOpsWorld {
    DebugWorld() {
        platform::Install(console);
        Start();
        options = engine::GameObject::Create("DebugOptions")->AddComponent<DebugOptions>();
        // Both handlers append to the same list, so a test can check the order between currency
        // events and ticket updates as well as their values.
        Bus().Register(EventTypes::CurrencyEarned, EventHandler::Function([this](const EventArgsPtr& args) {
                           auto& c = ArgsAs<CurrencyArgs>(args);
                           earned.push_back({c.CurrencyId, c.ChangeValue});
                       }),
                       false);
        // A ticket update is recorded as currency -1, which cannot be mistaken for the currencies
        // 0 to 3 that the cases expect.
        Bus().Register(EventTypes::RewardedTicketUpdate,
                       EventHandler::Function([this](const EventArgsPtr&) { earned.push_back({-1, 0}); }), false);
    }
    // The initializer builds the console before the constructor body runs, so Install already has
    // an object to take.
    std::shared_ptr<DebugConsole> console = std::make_shared<DebugConsole>();
    DebugOptions* options = nullptr;
    std::vector<std::pair<int, int>> earned;  // (currency, value); (-1, 0) for a ticket update
};

TEST(DebugOptionsTest, TheConsoleListsTwoNumbersAndElevenButtons) {
    DebugWorld w;
    ASSERT_TRUE(w.options->Register());
    // The last figure of a number line is its current value. With nothing stored, the level reads
    // 0 + 1 = 1, while the theme counter has no offset and reads 0, below the console's lower
    // bound of 1.
    EXPECT_EQ(w.console->List(),
              "TargetLevel            Number \"Go Target Level\" 1..100000 = 1\n"
              "TargetThemeLevel       Number \"Change Theme Level\" 1..100000 = 0\n"
              "TestProgressLevel      Button\n"
              "TestProgressReward     Button\n"
              "TestNotificationDaily  Button\n"
              "AddTicket              Button\n"
              "AddCurrencyGemLow      Button\n"
              "AddCurrencyGemBig      Button\n"
              "AddCurrencyInGame      Button\n"
              "ShowInter              Button\n"
              "ShowInterCheck2        Button\n"
              "ShowRewarded           Button\n"
              "UnlockAllCharacter     Button\n");
}

TEST(DebugOptionsTest, TheTargetLevelIsTheLevelToPlayAndReadsBackWhatWasSet) {
    DebugWorld w;
    w.options->Register();
    struct Case {
        int written, storedLevel;
    };
    // The pairs run from the lowest level to kMaxLevel; each stores one less than was written, so
    // 100000 is kept as 99999 and reads back as 100000.
    for (auto [written, stored] : {Case{1, 0}, Case{2, 1}, Case{10, 9}, Case{100000, 99999}}) {
        ASSERT_TRUE(w.console->Write("TargetLevel", written));
        EXPECT_EQ(w.Prefs().GetInt("Level"), stored) << written;
        EXPECT_EQ(w.console->Read("TargetLevel"), written);
    }
    // Below the console's range: the console keeps 1; the option itself stores 0 for anything below 2.
    w.console->Write("TargetLevel", -4);
    EXPECT_EQ(w.Prefs().GetInt("Level"), 0);
    // Calling the option directly goes round the console's range, so the option's own lower limit
    // is what answers here.
    w.options->TargetLevel(-4);
    EXPECT_EQ(w.Prefs().GetInt("Level"), 0);

    // The theme counter is stored as written, without the level's offset of one: 7 stays 7.
    w.console->Write("TargetThemeLevel", 7);
    EXPECT_EQ(w.Prefs().GetInt("ThemeLevelCounter"), 7);
    w.options->TargetThemeLevel(-1);
    EXPECT_EQ(w.Prefs().GetInt("ThemeLevelCounter"), 0);
}

TEST(DebugOptionsTest, CurrencyButtonsRaiseTheirEarningsInOrder) {
    struct Case {
        const char* button;
        std::vector<std::pair<int, int>> earned;
    };
    // The lists are compared in order: the ticket button must raise 5 of currency 3 before the
    // ticket update, and the gem buttons must raise currency 1 before currency 2.
    const Case cases[] = {
        {"AddTicket", {{3, 5}, {-1, 0}}},
        {"AddCurrencyGemLow", {{1, 100}, {2, 100}}},
        {"AddCurrencyGemBig", {{1, 20000}, {2, 20000}}},
        {"AddCurrencyInGame", {{0, 20000}}},
    };
    for (const auto& c : cases) {
        // Each button gets a new world, so the earnings of one case cannot show up in the next.
        DebugWorld w;
        w.options->Register();
        ASSERT_TRUE(w.console->Run(c.button));
        EXPECT_EQ(w.earned, c.earned) << c.button;
    }
}

TEST(DebugOptionsTest, ShowRewardedWithTicketsSpendsOneAndGrantsAThousandGreenGemsAtOnce) {
    DebugWorld w;
    w.Prefs().SetInt("Currency3", 2);
    w.options->ShowRewarded();
    // One of the two tickets pays for the reward, leaving 2 - 1 = 1. The empty list of rewarded
    // shows below proves that no advertisement was requested.
    EXPECT_EQ(w.Prefs().GetInt("Currency3"), 1);
    EXPECT_EQ(w.Prefs().GetInt("Currency1"), 1000);
    EXPECT_TRUE(w.standIns.ads->shows[platform::ads::AdKind::Rewarded].empty());
}

TEST(DebugOptionsTest, BackendButtonsReportOneAndUnlockMarksEveryCardShown) {
    DebugWorld w;
    w.options->TestProgressLevel();
    w.options->TestProgressReward();
    EXPECT_EQ(w.backend->levelReports, std::vector<int>{1});
    EXPECT_EQ(w.backend->rewardedReports, std::vector<int>{1});

    // The cards are put in place just before the press, and each key checked below is
    // "UnlockShowed" followed by the name of the card's character type.
    w.data->characterCardDataContainer = std::make_shared<CharacterCardDataContainer>();
    CharacterCardData archer, tank;
    archer.characterType = Game::Scripts::QuarryRaiders::FightSystem::CharacterType::BlueArcher;
    tank.characterType = Game::Scripts::QuarryRaiders::FightSystem::CharacterType::BlueTank;
    w.data->characterCardDataContainer->characterCardData = {archer, tank};
    w.options->UnlockAllCharacter();
    EXPECT_EQ(w.Prefs().GetInt("UnlockShowedBlueArcher"), 1);
    EXPECT_EQ(w.Prefs().GetInt("UnlockShowedBlueTank"), 1);
}

TEST(DebugOptionsTest, TheDailyNotificationButtonSchedulesItOneMinuteAhead) {
    DebugWorld w;
    auto l10n = Game::Scripts::SDK::Localization::fixtures::Install({{"DailyReady", "Ready"}, {"DailyDesc", "Claim"}});
    ASSERT_TRUE(l10n.Start(*w.t.world));
    engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>()->Initialize();
    const auto before = w.standIns.clock->LocalNow();
    w.options->TestNotificationDaily();
    w.Frames(3);
    ASSERT_EQ(w.standIns.notifications->sent.size(), 1u);
    // The tick difference is cut to whole seconds. The clock was read before the press, so the
    // result cannot fall below 60, and 61 leaves room for time passing during the call.
    const auto later = (w.standIns.notifications->sent[0].notification.fireTime.Ticks() - before.Ticks()) /
                       base::DateTime::kTicksPerSecond;
    EXPECT_GE(later, 60);
    EXPECT_LE(later, 61);
}

TEST(DebugOptionsTest, OptionsOfAGoneObjectDoNothing) {
    DebugWorld w;
    w.options->Register();
    engine::Destroy(w.options->gameObject());
    w.Frames(1);
    // The console still knows the button, so Run succeeds, but the action finds its object gone
    // and raises nothing. The number reads 0, where a live object with no stored level would give
    // 1.
    EXPECT_TRUE(w.console->Run("AddCurrencyInGame"));
    EXPECT_TRUE(w.earned.empty());
    EXPECT_EQ(w.console->Read("TargetLevel"), 0);
}

}  // namespace
