// Advertisements: the interstitial readiness chain (built-in and configured
// caps), the gap after an ad, load back-off, rewarded ads with skip tickets
// and the force setting, and game time while an ad covers the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/testing/LiveOpsWorld.h"

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::ads::AdKind;
using platform::ads::ScriptedAdService;

namespace {

// A started world whose interstitial is loaded and every built-in cap passes
// (the sixth level is the first with interstitials).
struct AdsWorld : LiveOpsWorld {
    std::vector<std::string> busEvents;
    // beforeStart runs after the default level is stored but before Start, so a case can replace
    // the level or queue load answers before the controllers need them.
    explicit AdsWorld(const std::function<void(AdsWorld&)>& beforeStart = {}) {
        // Levels are stored from zero, so 5 is the sixth level.
        Prefs().SetInt("Level", 5);
        if (beforeStart) beforeStart(*this);
        for (auto type : {EventTypes::AdsOpen, EventTypes::AdsClose, EventTypes::CurrencySpent})
            Bus().Register(type, EventHandler::Function([this, type](const EventArgsPtr&) { busEvents.push_back(base::EnumName(type)); }),
                           false);
        Start();
    }
    ScriptedAdService& Ads() { return *standIns.ads; }
    std::size_t Shows(AdKind kind) { return Ads().shows[kind].size(); }
    // Loads the game configuration from these remote documents.
    void Configure(const std::string& normalCap, const std::string& firstInstallCap = "") {
        // An empty document leaves its key unset, and the configuration then falls back to its own
        // defaults.
        if (!normalCap.empty()) standIns.analytics->Set("rc_interstitial_normal_cap_values", normalCap);
        if (!firstInstallCap.empty()) standIns.analytics->Set("rc_interstitial_first_install_cap_values_json", firstInstallCap);
        // The refresh is waited for before the event is raised, so listeners read the new values.
        rc->RefreshAsync(true).Get();
        Bus().InvokeEvent(EventTypes::RemoteConfigFetchCompleted);
    }
};

}  // namespace

TEST(InterstitialTest, EachCapOfTheReadinessChainRefusesOnItsOwn) {
    struct Case {
        const char* name;
        std::function<void(AdsWorld&)> beforeStart;
        std::function<void(AdsWorld&)> afterStart;
    };
    const Case cases[] = {
        {"nothing loaded", [](AdsWorld& w) { w.Ads().loadAnswers[AdKind::Interstitial] = {ScriptedAdService::LoadAnswer::Hold}; }, {}},
        {"no-ads owned", [](AdsWorld& w) { w.Prefs().SetInt("noAdsPurchased", 1); }, {}},
        {"gap running", {}, [](AdsWorld& w) { w.inter->ResetInterstitialTime(false); }},
        {"fifth level", [](AdsWorld& w) { w.Prefs().SetInt("Level", 4); }, {}},
        {"forced off", {}, [](AdsWorld& w) { w.inter->forceCloseInterstitial = true; }},
        {"level limit", {}, [](AdsWorld& w) { w.inter->levelShowedCount = 5; }},
        {"purchase block stored, switch off",
         {}, [](AdsWorld&) { DailyTimerUtil::SaveTargetAfterMinutes("Interstitial_IAP_Cap_Timer", 1); }},
        {"first-install block",
         {}, [](AdsWorld& w) {
             w.inter->interstitialCapFirstInstall = true;
             DailyTimerUtil::SaveTargetAfterMinutes("Interstitial_First_Open_Cap_Timer", 1);
         }},
        {"second app start", {}, [](AdsWorld& w) {
             w.inter->interstitialCapSessionEnabled = true;
             w.Prefs().SetInt("SessionCountMainManager", 1);
         }},
    };
    {
        // The control case: without it, a world blocked for some other reason would make the
        // refusals below pass as well.
        AdsWorld open;
        EXPECT_TRUE(open.inter->IsReady()) << "every cap passes";
        EXPECT_EQ(open.inter->interstitialWavesPerAD, 2) << "built-in until a configuration arrives";
    }
    for (const auto& c : cases) {
        AdsWorld w(c.beforeStart);
        if (c.afterStart) c.afterStart(w);
        EXPECT_FALSE(w.inter->IsReady()) << c.name;
        // Showing while not ready must do nothing at all: no ad reaches the service, and no
        // AdsOpen is raised that would freeze the game.
        w.inter->ShowInterstitial("wave_end");
        EXPECT_EQ(w.Shows(AdKind::Interstitial), 0u) << c.name;
        EXPECT_TRUE(w.busEvents.empty()) << c.name;
    }
}

// Each row is one remote document and the six fields it must produce; a key left out keeps the
// configuration's default.
TEST(InterstitialTest, TheGameConfigurationSetsTheCapsWithTheirFloorsAndBounds) {
    struct Case {
        const char* normalCap;
        int activeLevel, gap, gapRewarded, wavesPerAd, levelLimit, iapMinutes;
    };
    // With the time cap off the gap is 5 s; with the rewarded cap off the rewarded gap takes the
    // ordinary one, 45 s in the third row. A gap of -20 becomes 0. Two billion hours would be 120
    // billion minutes, past the range of int, so the result is held at 60,000,000.
    const Case cases[] = {
        {"", 6, 90, 30, 3, 3, 24 * 60},  // the configuration's own defaults
        {R"({"Interstitial_time_cap_enabled":false,"Interstitial_cap_after_rewarded_enabled":false})", 6, 5, 5, 3, 3, 1440},
        {R"({"Interstitial_time_cap_second":45,"Interstitial_cap_after_rewarded_enabled":false})", 6, 45, 45, 3, 3, 1440},
        {R"({"Interstitial_cap_first_level_enabled":false,"interstitial_waves_per_ad":2,"interstitial_level_limit":0})", 0, 90,
         30, 2, 0, 1440},
        {R"({"Interstitial_time_cap_second":-20,"Interstitial_cap_after_IAP_hour":2000000000})", 6, 0, 30, 3, 3, 60'000'000},
    };
    for (const auto& c : cases) {
        AdsWorld w;
        w.Configure(c.normalCap);
        EXPECT_EQ(w.inter->interstitialActiveLevel, c.activeLevel) << c.normalCap;
        EXPECT_EQ(w.inter->interstitialTimer, c.gap) << c.normalCap;
        EXPECT_EQ(w.inter->interstitialTimerRewarded, c.gapRewarded) << c.normalCap;
        EXPECT_EQ(w.inter->interstitialWavesPerAD, c.wavesPerAd) << c.normalCap;
        EXPECT_EQ(w.inter->interstitialLevelLimit, c.levelLimit) << c.normalCap;
        EXPECT_EQ(w.inter->interstitialCapAfterIAPTimeMinutes, c.iapMinutes) << c.normalCap;
    }
}

TEST(InterstitialTest, ConfiguredFromTheFirstLevelAShowRunsOpenHideAndTheGapCountsFromTheClose) {
    AdsWorld w([](AdsWorld& w) { w.Prefs().SetInt("Level", 0); });
    EXPECT_FALSE(w.inter->IsReady()) << "level 1 is below the built-in sixth level";
    w.Configure(R"({"Interstitial_cap_first_level":1,"Interstitial_time_cap_second":3})");
    ASSERT_TRUE(w.inter->IsReady());

    w.inter->ShowInterstitial("wave_end");
    EXPECT_EQ(w.busEvents, std::vector<std::string>{"AdsOpen"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "play is frozen while the ad is up";
    EXPECT_EQ(w.Prefs().GetInt("InterstitialStrick"), 1);
    EXPECT_EQ(w.inter->levelShowedCount, 1);
    EXPECT_EQ(w.standIns.analytics->EventNames().back(), "c_Interstital");
    w.Seconds(20);  // the ad stays up; the gap of 5 s (3 has a floor of 5) waits for the close
    w.Ads().Hide(AdKind::Interstitial);
    EXPECT_EQ(w.busEvents, (std::vector<std::string>{"AdsOpen", "AdsClose"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    w.Frames(1);  // the next one loads
    // 4.9 s is just short of the 5 s gap, and 5.1 s in all is just past it. The single frame spent
    // on loading adds about 0.02 s, too little to change either result.
    w.Seconds(4.9);
    EXPECT_FALSE(w.inter->IsReady());
    w.Seconds(0.2);
    EXPECT_TRUE(w.inter->IsReady());
}

TEST(InterstitialTest, ThreePerLevelWithTheDefaultConfigurationThenTheNextLevelStartsAgain) {
    AdsWorld w;
    w.Configure(R"({"Interstitial_time_cap_second":5})");
    for (int i = 0; i < 3; ++i) {
        w.inter->ShowInterstitial("wave_end");
        w.Ads().Hide(AdKind::Interstitial);
        // 5.5 s outlasts the 5 s gap and gives the next ad time to load, so the refusal after the
        // third show comes from the level limit of 3.
        w.Seconds(5.5);
    }
    EXPECT_EQ(w.Shows(AdKind::Interstitial), 3u);
    EXPECT_FALSE(w.inter->IsReady());
    w.Bus().InvokeEvent(EventTypes::LevelStart);
    EXPECT_TRUE(w.inter->IsReady());
}

TEST(InterstitialTest, ARewardedShowRestartsTheInterstitialGapWithTheRewardedLength) {
    AdsWorld w;
    w.Configure("");  // gap 90 s, after a rewarded ad 30 s
    w.inter->ShowInterstitial("wave_end");
    w.Ads().Hide(AdKind::Interstitial);
    // Ten seconds into the 90 s gap, 80 s remain. The rewarded show replaces that remainder with
    // 30 s, which the checks at 29.9 s and 30.1 s bracket.
    w.Seconds(10);
    w.rewarded->ShowRewardedAd([] {}, "MinerAddRewardedButton");
    w.Ads().Hide(AdKind::Rewarded);  // the gap runs on game time, which the ad froze
    w.Seconds(29.9);
    // Reads the gap's own flag and not IsReady, so that loading or the other caps can't affect the
    // result.
    EXPECT_FALSE(w.inter->readyInterstitialShow);
    w.Seconds(0.2);
    EXPECT_TRUE(w.inter->readyInterstitialShow) << "30 s from the rewarded show, not 90 s from the close";
}

TEST(InterstitialTest, LoadFailuresBackOffTwoFourEightSixteenThirtyTwoThenSixtyFourSeconds) {
    AdsWorld w([](AdsWorld& w) {
        // Eight failures are queued: seven waits lie between eight loads, and the last two show
        // that the wait stays at 64 s.
        w.Ads().loadAnswers[AdKind::Interstitial] = std::deque<ScriptedAdService::LoadAnswer>(8, ScriptedAdService::LoadAnswer::Failure);
    });
    auto loads = [&] { return w.Ads().loads[AdKind::Interstitial].size(); };
    std::vector<float> loadTimes{engine::Time::time()};
    // The waits add up to 190 s, so the 300 s bound ends the loop only when an expected load fails
    // to come.
    while (loads() < 8 && engine::Time::time() < 300) {
        w.Frames(1);
        if (loads() > loadTimes.size()) loadTimes.push_back(engine::Time::time());
    }
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(loadTimes.size(), 8u);
    // Each failure arrives a frame after its load; the next load follows after the wait.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expected[i], 2.5 / 60) << i;
    // The eighth failure still has to arrive. The attempt counter goes on to 8 although the wait
    // stopped growing at the sixth.
    w.Frames(2);
    EXPECT_EQ(w.inter->retryAttempt, 8);
}

TEST(InterstitialTest, TheFirstInstallBlockAppliesOnlyInTheFirstRun) {
    const char* block = R"({"Interstitial_cap_first_install_enabled":true,"Interstitial_cap_first_install_hour":2})";
    {
        AdsWorld first([](AdsWorld& w) { w.t.registry->firstSession = true; });
        first.Configure("", block);
        EXPECT_FALSE(first.inter->IsReady());
        EXPECT_TRUE(first.Prefs().HasKey("Interstitial_First_Open_Cap_Timer"));
        // Advances the clock by exactly the two configured hours, 7200 s: the block is over at its
        // end time, not some time after it.
        first.standIns.clock->Advance(2 * 3600);
        EXPECT_TRUE(first.inter->IsReady());
    }
    // A stored end 600 minutes ahead would still block if the timer alone decided; outside the
    // first run the flag stays off and the stored end has no effect.
    AdsWorld second([](AdsWorld&) { DailyTimerUtil::SaveTargetAfterMinutes("Interstitial_First_Open_Cap_Timer", 600); });
    second.Configure("", block);
    EXPECT_FALSE(second.inter->interstitialCapFirstInstall);
    EXPECT_TRUE(second.inter->IsReady()) << "whatever end the first run stored";
}

TEST(RewardedTest, TicketsAndTheForceSettingGrantAtOnceWithoutAnAd) {
    struct Case {
        const char* name;
        bool force;
        int tickets;
        int ticketsAfter;
        std::vector<std::string> events;
    };
    // Each tap spends one ticket and raises CurrencySpent once, so 2 tickets go to 0 over two
    // taps. The force setting comes before tickets, so they stay at 2 and no event is raised.
    const Case cases[] = {
        {"two tickets, two taps", false, 2, 0, {"CurrencySpent", "CurrencySpent"}},
        {"forced, tickets kept", true, 2, 2, {}},
    };
    for (const auto& c : cases) {
        AdsWorld w([&](AdsWorld& w) { w.Prefs().SetInt("Currency3", c.tickets); });
        w.rewarded->forceCloseRewarded = c.force;
        int granted = 0;
        w.rewarded->ShowRewardedAd([&] { ++granted; }, "booster_card_reroll");
        w.rewarded->ShowRewardedAd([&] { ++granted; }, "booster_card_reroll");
        EXPECT_EQ(granted, 2) << c.name;
        EXPECT_EQ(w.Prefs().GetInt("Currency3"), c.ticketsAfter) << c.name;
        EXPECT_EQ(w.busEvents, c.events) << c.name;
        EXPECT_EQ(w.Shows(AdKind::Rewarded), 0u) << c.name;
        EXPECT_EQ(w.Prefs().GetInt("RewardedStrick"), 0) << c.name;
        EXPECT_TRUE(w.backend->rewardedReports.empty()) << c.name;
        EXPECT_FALSE(w.standIns.analytics->Last("c_Rewarded")) << c.name;
    }
}

TEST(RewardedTest, AWatchedAdGrantsCountsReportsAndLoadsTheNext) {
    AdsWorld w;
    int granted = 0;
    w.rewarded->ShowRewardedAd([&] { ++granted; }, "game_win_rewarded_2x_button");
    EXPECT_EQ(w.busEvents, std::vector<std::string>{"AdsOpen"});
    ASSERT_TRUE(w.standIns.analytics->Last("c_Rewarded"));
    // The analytics event goes out with the show, but the callback waits until the service reports
    // the reward.
    EXPECT_EQ(granted, 0);
    w.Ads().GrantReward();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(w.Prefs().GetInt("RewardedStrick"), 1);
    EXPECT_EQ(w.backend->rewardedReports, std::vector<int>{1});
    w.Ads().Hide(AdKind::Rewarded);
    EXPECT_EQ(w.busEvents, (std::vector<std::string>{"AdsOpen", "AdsClose"}));
    w.Frames(1);
    EXPECT_TRUE(w.rewarded->IsReady());

    // A display failure closes without a reward; nothing loaded means no show at all.
    w.rewarded->ShowRewardedAd([&] { ++granted; }, "x");
    // No frame runs after the failed display, so no new ad has loaded and the next call finds
    // nothing. Shows therefore ends at 2, the watched ad and the failed one, and granted stays at
    // 1.
    w.Ads().FailDisplay(AdKind::Rewarded);
    w.rewarded->ShowRewardedAd([&] { ++granted; }, "x");
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(w.Shows(AdKind::Rewarded), 2u);
}

// Pause and resume leave the time scale alone in these steps; they only decide what AdsClose
// restores. A pause still in force at the close keeps time at 0, and a resume before the close
// lets it return to 1.
TEST(GameStateTest, AnAdFreezesTimeAndItsCloseRestoresItUnlessThePlayerPaused) {
    struct Step {
        EventTypes event;
        float timeScaleAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A failed display gives AdsClose with no AdsOpen before it, so the close must also cope with
    // running time and leave it at 1.
    const Case cases[] = {
        {"wave-end interstitial", {{EventTypes::AdsOpen, 0.0f}, {EventTypes::AdsClose, 1.0f}}},
        {"failed display", {{EventTypes::AdsClose, 1.0f}}},
        {"rewarded from a paused panel",
         {{EventTypes::OnPause, 1.0f}, {EventTypes::AdsOpen, 0.0f}, {EventTypes::AdsClose, 0.0f}, {EventTypes::OnResume, 0.0f}}},
        {"resumed before the close", {{EventTypes::OnPause, 1.0f}, {EventTypes::AdsOpen, 0.0f}, {EventTypes::OnResume, 0.0f},
                                      {EventTypes::AdsClose, 1.0f}}},
    };
    for (const auto& c : cases) {
        LiveOpsWorld w;
        w.gameState->Initialize();
        for (const auto& s : c.steps) {
            w.Bus().InvokeEvent(s.event);
            // Checked after each event, since a wrong value midway could be hidden by a right
            // final one.
            EXPECT_EQ(engine::Time::timeScale(), s.timeScaleAfter) << c.name << " after " << base::EnumName(s.event);
        }
    }
}
