// What the game flow asks of live operations: the advertisement break between
// waves and the level's end reported to analytics with its waves and seconds.
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/GameFlowManager.h"
#include "game/battle/LevelViews.h"
#include "game/battle/WaveManager.h"
#include "game/liveops/testing/LiveOpsWorld.h"

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
namespace QR = Game::Scripts::QuarryRaiders;

namespace {

struct Break : QR::IInGameAdsBreakPanel {
    int opened = 0;
    void OpenAdsBreakPanel() override { ++opened; }
};

// The live-operations managers with an interstitial ready at the sixth level,
// and a flow over a wave manager the test moves by hand.
struct FlowWorld : LiveOpsWorld {
    QR::GameFlowManager* flow = nullptr;
    QR::Level::WaveManager* waves = nullptr;
    Break adsBreak;
    // Counts the NextWave events seen on the bus, the outcome GetNextWaveAction has when it opens
    // no break.
    int nextWaves = 0;

    // The flow is wired by hand and not initialized here: GetNextWaveAction needs no bus handlers,
    // and the test that does need them calls Initialize once its own clock is set.
    FlowWorld() {
        Prefs().SetInt("Level", 5);
        Start();
        auto* object = engine::GameObject::Create("Level");
        waves = object->AddComponent<QR::Level::WaveManager>();
        flow = object->AddComponent<QR::GameFlowManager>();
        flow->_waveManager = waves;
        flow->_inGameAdsBreakPanel = &adsBreak;
        Bus().Register(EventTypes::NextWave, EventHandler::Function([this](const EventArgsPtr&) { ++nextWaves; }), false);
    }

    // The waves after which the break opened, among the first seven.
    std::vector<int> BreakWaves() {
        std::vector<int> out;
        // Both counters keep growing over repeated calls, so each wave is judged by the difference
        // from its own starting values.
        for (int wave = 0; wave < 7; ++wave) {
            waves->currentWave = wave;
            const int before = adsBreak.opened;
            const int nextBefore = nextWaves;
            flow->GetNextWaveAction();
            if (adsBreak.opened > before) out.push_back(wave);
            // Comparing the two booleans for inequality is an exclusive or: it fails when both
            // happened as well as when neither did.
            EXPECT_NE(adsBreak.opened > before, nextWaves > nextBefore) << "wave " << wave << ": a break or the next wave";
        }
        return out;
    }

    // An absent event or parameter gives nullopt, which equals no number, so a missing report
    // fails the comparison in the test.
    std::optional<std::int64_t> Param(const std::string& event, const std::string& name) {
        for (const auto& e : standIns.analytics->events)
            if (e.name == event)
                for (const auto& p : e.parameters)
                    if (p.name == name) return std::get<std::int64_t>(p.value);
        return std::nullopt;
    }
};

}  // namespace

TEST(GameFlowLiveOpsTest, TheBreakComesAfterEveryOtherWaveButNeverAfterTheFirst) {
    FlowWorld w;
    ASSERT_TRUE(w.inter->IsReady());
    // With a break every two waves, indexes 1, 3 and 5 stand for 2, 4 and 6 finished waves.
    EXPECT_EQ(w.BreakWaves(), (std::vector<int>{1, 3, 5}));

    w.inter->interstitialWavesPerAD = 3;
    // Three waves per break: (2 + 1) % 3 and (5 + 1) % 3 are zero.
    EXPECT_EQ(w.BreakWaves(), (std::vector<int>{2, 5}));
    // Zero turns breaks off; the flow tests for it before it takes the remainder.
    w.inter->interstitialWavesPerAD = 0;
    EXPECT_TRUE(w.BreakWaves().empty());
    w.inter->interstitialWavesPerAD = 2;
    w.inter->forceCloseInterstitial = true;  // no interstitial ready
    EXPECT_TRUE(w.BreakWaves().empty());
}

TEST(GameFlowLiveOpsTest, WinAndLossAreReportedWithTheLevelsSecondsAndTheWaveReached) {
    FlowWorld w;
    std::int64_t now = 0;
    // The clock must be in place before LevelStart, which records the start time from it.
    w.flow->levelClock = [&now] { return now; };
    w.flow->Initialize();
    w.Bus().InvokeEvent(EventTypes::LevelStart);
    // The 41.7 seconds are cut, not rounded, to 41.
    now = 41'700'000;
    // The index counts from zero, so wave index 1 is reported as wave 2.
    w.waves->currentWave = 1;
    w.waves->totalWave = 4;
    w.Bus().InvokeEvent(EventTypes::PlayerHealthReduceRequest, std::make_shared<IntArgs>(100));
    EXPECT_EQ(w.Param("c_FailLevel", "play_sec"), 41);
    EXPECT_EQ(w.Param("c_FailLevel", "wave_fail"), 2);
    EXPECT_EQ(w.Param("c_FailLevel", "wave_total"), 4);

    FlowWorld won;
    won.flow->levelClock = [&now] { return now; };
    won.flow->Initialize();
    now = 0;
    won.Bus().InvokeEvent(EventTypes::LevelStart);
    now = 75'000'000;
    std::vector<std::string> order;
    // The handler looks for the report at the moment LevelSuccess arrives, which pins that
    // analytics is told before the event is raised.
    won.Bus().Register(EventTypes::LevelSuccess, EventHandler::Function([&](const EventArgsPtr&) {
                           order.push_back(won.Param("c_CompleteLevel", "play_sec") ? "reported first" : "success first");
                       }),
                       false);
    won.Bus().InvokeEvent(EventTypes::ForceLevelWin);
    EXPECT_EQ(won.Param("c_CompleteLevel", "play_sec"), 75);
    EXPECT_EQ(order, (std::vector<std::string>{"reported first"}));
}
