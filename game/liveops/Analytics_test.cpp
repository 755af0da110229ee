// Analytics: every operation's event with its ordered, typed parameters, the
// level events and attribution tokens around them, the backend level report,
// ad revenue and the service's readiness.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/testing/LiveOpsWorld.h"

using namespace Game::Scripts::SDK;
using namespace Game::Scripts::QuarryRaiders::FightSystem;
using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::analytics::DependencyStatus;
using platform::analytics::Parameter;

namespace {

// Supplies the number behind fail_times: the table test sets streak to 2 and expects
// fail_times:long=2 in the start, fail and success events.
struct LoseStreak : engine::Component, ILoseStreakSource {
    int streak = 0;
    int ActiveLoseStreaks() const override { return streak; }
};

// Renders an event as name(param:type=value, ...), so one string comparison covers the name, the
// order, the types and the values. An integer 2 called fail_times reads fail_times:long=2, and an
// event without parameters reads name().
std::string Describe(const platform::analytics::ScriptedAnalyticsService::Event& e) {
    std::string out = e.name + "(";
    for (std::size_t i = 0; i < e.parameters.size(); ++i) {
        const auto& p = e.parameters[i];
        if (i) out += ", ";
        out += p.name + ":" + platform::analytics::TypeName(p) + "=";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branch is chosen at compile time for each type the value can hold, so
                // ToInvariant is not instantiated for text, which is appended as it is.
                if constexpr (std::is_same_v<T, std::string>)
                    out += v;
                else
                    out += base::ToInvariant(v);
            },
            p.value);
    }
    return out + ")";
}

// Members are built in declaration order, so w must stay above streak: the world is then
// constructed before the game object that carries LoseStreak is created.
struct AnalyticsFixture : ::testing::Test {
    LiveOpsWorld w;
    LoseStreak* streak = engine::GameObject::Create("Difficulty")->AddComponent<LoseStreak>();

    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : w.standIns.analytics->events) out.push_back(Describe(e));
        return out;
    }
    // Drops what start-up or an earlier step recorded, such as the login event, so that the next
    // event is the first in the list. Ad revenues and backend level reports are kept.
    void ClearRecords() {
        w.standIns.analytics->events.clear();
        w.standIns.analytics->userProperties.clear();
        w.standIns.attribution->trackedEvents.clear();
    }
};

// Holds only for a test that stores Level 41 (shown as 0042), Currency1 120 and Currency2 7 before
// it sends anything.
constexpr char kDefaults[] = "level_id:string=0042, current_gem1:long=120, current_gem2:long=7";

}  // namespace

TEST_F(AnalyticsFixture, EveryOperationSendsItsEventWithTheDefaultsFirstThenItsOwnParametersInOrder) {
    w.Prefs().SetInt("Level", 41);
    w.Prefs().SetInt("Currency1", 120);
    w.Prefs().SetInt("Currency2", 7);
    streak->streak = 2;
    w.Start();
    // Both ad events add the two counters for total_ads_showed, 3 + 2 = 5, while
    // total_rewarded_ads_showed is the rewarded counter alone, 2.
    w.ads->interstitialStrick = 3;
    w.ads->rewardedStrick = 2;
    const std::string d = kDefaults;
    struct Case {
        std::function<void(AnalyticsManager&)> call;
        std::string expected;
    };
    // Each case pairs a call with the full text of its event. Some calls share an event name and
    // differ in one parameter: a purchase and its failure both send order_pay and differ in
    // pay_result, and BoosterPurchase and ChestBoosterPurchase both send booster_purchase although
    // their enum types differ.
    const Case cases[] = {
        {[](AnalyticsManager& a) { a.LevelStart(nullptr); }, "c_StartLevel(" + d + ", fail_times:long=2)"},
        {[](AnalyticsManager& a) { a.LevelFail(3, 5, 61); },
         "c_FailLevel(" + d + ", fail_times:long=2, play_sec:long=61, wave_fail:long=3, wave_total:long=5, win_gem1:long=50, win_gem2:long=0)"},
        {[](AnalyticsManager& a) { a.LevelSuccess(75); },
         "c_CompleteLevel(" + d + ", fail_times:long=2, play_sec:long=75, win_gem1:long=100, win_gem2:long=5)"},
        {[](AnalyticsManager& a) { a.IAPSuccess("com.q.gems", "1.99", IAPObjectType::GemPack1Small); },
         "order_pay(" + d + ", item_id:string=com.q.gems, order_amount:string=1.99, pay_result:string=success)"},
        {[](AnalyticsManager& a) { a.IAPFailed("com.q.gems", "1.99"); },
         "order_pay(" + d + ", item_id:string=com.q.gems, order_amount:string=1.99, pay_result:string=failed)"},
        {[](AnalyticsManager& a) { a.InterstitialAdShown("wave_end"); },
         "c_Interstital(" + d + ", ad_slot_name:string=wave_end, total_ads_showed:long=5)"},
        {[](AnalyticsManager& a) { a.RewardedAdShown("MinerAddRewardedButton"); },
         "c_Rewarded(" + d + ", ad_slot_name:string=MinerAddRewardedButton, total_ads_showed:long=5, total_rewarded_ads_showed:long=2)"},
        {[](AnalyticsManager& a) { a.BoosterBuyPanelOpen(BoosterType::ShieldBooster); },
         "booster_add_panel_open(" + d + ", booster_type:string=ShieldBooster)"},
        {[](AnalyticsManager& a) { a.BoosterPurchase(BoosterType::TurretBooster); },
         "booster_purchase(" + d + ", booster_type:string=TurretBooster)"},
        {[](AnalyticsManager& a) { a.ChestBoosterPurchase(InGameOfferCardType::GoldProd); },
         "booster_purchase(" + d + ", booster_type:string=GoldProd)"},
        {[](AnalyticsManager& a) { a.BoosterUsed(BoosterType::MinerSpeedBooster); },
         "booster_used(" + d + ", booster_type:string=MinerSpeedBooster)"},
        {[](AnalyticsManager& a) { a.BoosterCardSelected(BoosterCardType::CriticalPercentage); },
         "booster_card_selected(" + d + ", card_type:string=CriticalPercentage)"},
        {[](AnalyticsManager& a) { a.SkillUsed(SkillType::MeteorSkill); }, "skill_used(" + d + ", skill_type:string=MeteorSkill)"},
        {[](AnalyticsManager& a) { a.CharacterUpgrade(CharacterType::BlueArcher, 4); },
         "upgrade_character(" + d + ", character_type:string=BlueArcher, character_level:long=4)"},
        {[](AnalyticsManager& a) { a.StatsPanelPurchased(StatsType::Armor); },
         "stats_panel_purchased(" + d + ", stats_type:string=Armor)"},
        {[](AnalyticsManager& a) { a.DailyPanelRewardClaimed(3); }, "daily_panel_reward_claimed(" + d + ", day_level:long=3)"},
        {[](AnalyticsManager& a) { a.SendEventDefault(FirebaseEventType::shop_panel_open); }, "shop_panel_open(" + d + ")"},
    };
    for (const auto& c : cases) {
        // Without this, front() below would return the first event recorded since the start
        // instead of the one this case sends.
        ClearRecords();
        c.call(*w.analytics);
        // Stops the test before front() is called on an empty vector, which would be undefined;
        // the message tells which case sent nothing.
        ASSERT_FALSE(w.standIns.analytics->events.empty()) << c.expected;
        // Compares the first event only, because a call may send more: the level calls follow
        // their typed event with one that carries the level id in its name.
        EXPECT_EQ(Describe(w.standIns.analytics->events.front()), c.expected);
    }
}

// Four digits are a minimum, not a limit: 998 gives 0999, but 12344 gives 12345 uncut. The largest
// 32-bit level must give 2147483648, so the addition has to be done in a wider type than the
// stored one. GetLevel is static and reads the preference on each call, so no Start is needed.
TEST_F(AnalyticsFixture, LevelIdIsTheStoredLevelPlusOnePaddedToFourDigits) {
    const std::pair<int, const char*> cases[] = {{0, "0001"}, {41, "0042"}, {998, "0999"}, {999, "1000"},
                                                 {1234, "1235"}, {12344, "12345"}, {2147483647, "2147483648"}};
    for (auto [stored, id] : cases) {
        w.Prefs().SetInt("Level", stored);
        EXPECT_EQ(AnalyticsParamProvider::GetLevel(), id) << stored;
    }
}

TEST_F(AnalyticsFixture, LevelEventsTokensAndTheBackendReportFollowTheTypedEvents) {
    // One entry per token table, with numbers that match the calls below: the interstitial counter
    // is set to 1 for int001, and the rewarded counter is still 0 for rwd000.
    w.data->adjustDataContainer->LevelAdjustData = {{"lvl000", 0, 0}};
    w.data->adjustDataContainer->IapAdjustData = {{"iap001", 0, 1}};
    w.data->adjustDataContainer->InternalAdjustData = {{"int001", 1, 0}};
    w.data->adjustDataContainer->RewardedAdjustData = {{"rwd000", 0, 0}};
    w.Start();

    w.Bus().InvokeEvent(EventTypes::LevelStart);  // the manager follows the bus's LevelStart
    w.analytics->LevelSuccess(30);
    w.analytics->LevelFail(1, 3, 20);
    // Each typed event is followed at once by its level event. No level is stored in this test, so
    // the id is 0 + 1, padded to 0001; login comes from the start.
    EXPECT_EQ(w.standIns.analytics->EventNames(),
              (std::vector<std::string>{"login", "c_StartLevel", "c_start_level_0001", "c_CompleteLevel",
                                        "c_completed_level_0001", "c_FailLevel", "c_fail_level_0001"}));
    // The start, the win and the loss together leave a single backend report, for level 1.
    EXPECT_EQ(w.backend->levelReports, std::vector<int>{1});

    w.ads->interstitialStrick = 1;
    w.analytics->InterstitialAdShown("wave_end");
    w.analytics->RewardedAdShown("x");  // no rewarded ad granted so far: the key for 0
    w.analytics->IAPSuccess("p", "0.99", IAPObjectType::GemPack1Small);
    // The same purchase again, to show which token repeats: the first purchase sends the pack's
    // token and then the first-purchase token, the second sends the pack's token alone. The
    // preference checked below keeps that state.
    w.analytics->IAPSuccess("p", "0.99", IAPObjectType::GemPack1Small);
    EXPECT_EQ(w.standIns.attribution->trackedEvents,
              (std::vector<std::string>{"lvl000", "int001", "rwd000", "iap001", "fp8z3q", "iap001"}))
        << "the first-purchase token goes once per install";
    EXPECT_EQ(w.Prefs().GetInt("FirstIAPPurchasedCheck"), 1);
    // Tokens may reach the attribution service but not the log, so all entries of this world are
    // searched for two of them.
    for (const auto& e : w.t.world->Logs().Entries()) {
        EXPECT_EQ(e.text.find("lvl000"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("fp8z3q"), std::string::npos) << e.text;
    }
}

TEST_F(AnalyticsFixture, WithoutABackendClientTheWinIsStillReported) {
    // Installed as null before Start, so the manager meets the missing client from the beginning.
    // The win must still get as far as its last event, the one with the level id.
    platform::Install<IBackendClient>(nullptr);
    w.Start();
    w.analytics->LevelSuccess(10);
    EXPECT_EQ(w.standIns.analytics->EventNames().back(), "c_completed_level_0001");
}

TEST_F(AnalyticsFixture, AdRevenueGoesToAttributionAndAsAnImpressionWithoutTheUnitIdInTheLog) {
    w.Start();
    // Removes the login event, so the comparison below can demand that ad_impression is the only
    // event.
    ClearRecords();
    // In order: the unit id, the format, the network, the placement and the revenue, as the
    // parameters and the attribution record below show.
    platform::ads::AdInfo info{"3f9a1c7e5b2d8064", "INTER", "NetworkX", "wave_end", 0.0125};
    w.analytics->AdRevenuePaidEvent("3f9a1c7e5b2d8064", info, platform::ads::AdKind::Interstitial);

    // The size is asserted first because the next line indexes the vector without a check.
    ASSERT_EQ(w.standIns.attribution->adRevenues.size(), 1u);
    const auto& r = w.standIns.attribution->adRevenues[0];
    EXPECT_EQ(r.source, "applovin_max_sdk");
    EXPECT_EQ(r.currency, "USD");
    EXPECT_DOUBLE_EQ(r.revenue, 0.0125);
    EXPECT_EQ(r.network, "NetworkX");
    EXPECT_EQ(r.unit, "3f9a1c7e5b2d8064");
    EXPECT_EQ(r.placement, "wave_end");
    // This event does not carry the three default parameters that the typed events begin with, and
    // its value stays a double, so 0.0125 is not rounded to a whole number.
    EXPECT_EQ(Events(), std::vector<std::string>{"ad_impression(ad_platform:string=AppLovin, ad_source:string=NetworkX, "
                                                 "ad_unit_name:string=3f9a1c7e5b2d8064, ad_format:string=INTER, "
                                                 "value:double=0.0125, currency:string=USD)"});
    // The log text has no separator between the amount and the word Network, and the search has to
    // match that exactly.
    EXPECT_TRUE(w.Logged("Revenue Test Revenue: 0.0125Network: NetworkX"));
    for (const auto& e : w.t.world->Logs().Entries()) EXPECT_EQ(e.text.find("3f9a1c7e5b2d8064"), std::string::npos);
}

TEST_F(AnalyticsFixture, BeforeTheServiceIsReadyTypedEventsGoOutWhileLevelEventsAndUserPropertiesAreDropped) {
    // Must be set before Start, which asks for the check; otherwise the answer would come before
    // the not-ready state could be observed.
    w.standIns.analytics->holdDependencyChecks = true;
    w.Start();
    EXPECT_FALSE(w.firebase->IsReady);
    w.Bus().InvokeEvent(EventTypes::LevelStart);
    w.firebase->SetUserProperty("user_network", "c_adj_Organic");
    // One event instead of the usual pair: the typed c_StartLevel passes, while c_start_level_0001
    // is dropped and login has not been sent.
    EXPECT_EQ(w.standIns.analytics->EventNames(), std::vector<std::string>{"c_StartLevel"});
    EXPECT_TRUE(w.standIns.analytics->userProperties.empty());

    // The vendor answers on a worker thread; the flag changes on the main thread only.
    ASSERT_TRUE(w.standIns.analytics->AnswerDependencyChecks(DependencyStatus::Available,
                                                            platform::Delivery::WorkerThread));
    // The answer has been delivered but no frame has run, so the flag must not have changed yet;
    // the next frame applies it.
    EXPECT_FALSE(w.firebase->IsReady);
    w.Frames(1);
    EXPECT_TRUE(w.firebase->IsReady);
    w.firebase->SetUserProperty("user_network", "c_adj_Organic");
    // One property, not two: the one set before readiness was dropped, not queued for later.
    EXPECT_EQ(w.standIns.analytics->userProperties.size(), 1u);
    // Login is the newest event, so becoming ready sends it and does not send the dropped level
    // event after it.
    EXPECT_EQ(w.standIns.analytics->EventNames().back(), "login");
}

TEST_F(AnalyticsFixture, AFailedDependencyCheckLeavesTheServiceNotReady) {
    w.standIns.analytics->holdDependencyChecks = true;
    w.Start();
    // Any wait for readiness ends here with a refusal: after the frame that handles the answer the
    // flag stays false, and the log names the status.
    w.standIns.analytics->AnswerDependencyChecks(DependencyStatus::UnavailableMissing);
    w.Frames(1);
    EXPECT_FALSE(w.firebase->IsReady);
    EXPECT_TRUE(w.Logged("[FirebaseManager] Could not resolve all Firebase dependencies: UnavailableMissing"));
}

TEST_F(AnalyticsFixture, TheSocialServiceReportsTheActivationOnceInitialised) {
    w.Start();
    EXPECT_EQ(w.standIns.social->initCalls, 1);
    EXPECT_EQ(w.standIns.social->activations, 1);
    w.facebook->Initialize();  // already initialised: straight to the activation
    EXPECT_EQ(w.standIns.social->initCalls, 1);
    EXPECT_EQ(w.standIns.social->activations, 2);
}
