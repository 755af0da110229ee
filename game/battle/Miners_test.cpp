// Miners: the staggered start and the stop with the waves, income only at the
// clip's "MINE" beats, gold per swing, the purchase buttons and the miner
// speed booster.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ParticleBurst.h"
#include "game/battle/AddMinerButton.h"
#include "game/battle/testing/FieldTestWorld.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/RewardedAdsController.h"

using namespace Game::Scripts::QuarryRaiders::fixtures;
using QR::Level::AddMinerButton;
using QR::Level::PlayerMinerController;

namespace {

// Reads track 0; the placeholder text makes an empty track show up as a readable mismatch instead
// of a null access.
std::string Playing(PlayerMinerController& m) {
    auto entry = m.skeletonAnimation->AnimationState()->GetCurrent(0);
    return entry ? entry->AnimationName() : "(nothing)";
}

// Counts starts over the miner's whole life, so a clip played in two waves counts twice. This
// tells a miner that never started from one that started and was stopped, which Playing cannot do.
int TimesPlayed(PlayerMinerController& m, const std::string& clip) {
    const auto& played = m.skeletonAnimation->played;
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& p) { return p.name == clip; }));
}

// Every test gets its own world with the miners started but no miner added and no wave begun; the
// tests do both themselves.
class MinersTest : public ::testing::Test {
public:
    FieldTestWorld w;
    void SetUp() override { w.StartMiners(); }
};

// The starts are 0.2 s apart, at 0.2, 0.4 and 0.6 s after the wave begins, while the stop reaches
// all three miners at once.
TEST_F(MinersTest, WorkingMinersStartOneByOneAtAWaveAndAllIdleWhenItStops) {
    for (int i = 0; i < 3; ++i) w.miners().ForceMinerAdd(false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Playing(w.miner(i)), "Miners_IDLE") << "no wave yet";

    w.BeginWave();
    // The sample times lie 0.05 s before the first start and 0.05 s after each of the three, so a
    // changed stagger or a changed order fails here.
    const std::vector<std::pair<float, std::vector<std::string>>> timeline = {
        {0.15f, {"Miners_IDLE", "Miners_IDLE", "Miners_IDLE"}},
        {0.25f, {"Miners_MINE", "Miners_IDLE", "Miners_IDLE"}},
        {0.45f, {"Miners_MINE", "Miners_MINE", "Miners_IDLE"}},
        {0.65f, {"Miners_MINE", "Miners_MINE", "Miners_MINE"}},
    };
    float elapsed = 0;
    for (const auto& [at, clips] : timeline) {
        // The table holds times since the wave began, so the step is the difference: from 0.15 to
        // 0.25 s it advances 0.1 s.
        w.engine.StepSeconds(at - elapsed);
        elapsed = at;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Playing(w.miner(i)), clips[i]) << "miner " << i << " at " << at << " s";
    }
    w.EndWave();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Playing(w.miner(i)), "Miners_IDLE");

    // Stopped at 0.3 s: the first has started, the two others never do.
    w.BeginWave();
    w.engine.StepSeconds(0.3);
    w.EndWave();
    // This runs well past 0.4 and 0.6 s, when the two waiting miners would have started had the
    // wave's end not cancelled them.
    w.engine.StepSeconds(1.0);
    // The counts span both waves: the first miner started in each, the others just in the first
    // wave.
    EXPECT_EQ(TimesPlayed(w.miner(0), "Miners_MINE"), 2);
    EXPECT_EQ(TimesPlayed(w.miner(1), "Miners_MINE"), 1);
    EXPECT_EQ(TimesPlayed(w.miner(2), "Miners_MINE"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Playing(w.miner(i)), "Miners_IDLE");
}

// A miner that is added but has no wave earns nothing, and the time it spent idle is not paid out
// later.
TEST_F(MinersTest, GoldComesOnlyAtMineBeatsWhileAWaveRuns) {
    w.miners().ForceMinerAdd(false);
    w.engine.StepSeconds(3.0);
    EXPECT_TRUE(w.GoldEarned().empty()) << "idle before the first wave";

    w.BeginWave();
    // Starts at 0.2 s; the clip strikes 0.5 s in, once a second.
    w.engine.StepSeconds(2.75);
    // With the start at 0.2 s the beats fall at 0.7, 1.7 and 2.7 s, so 2.75 s holds exactly three
    // swings of 10 gold.
    EXPECT_EQ(w.GoldEarned(), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(w.Gold(), 30);
    // The particle burst plays once per paid swing.
    EXPECT_EQ(w.miner(0).particle->playCount, 3);

    w.EndWave();
    w.engine.StepSeconds(5.0);
    EXPECT_EQ(w.GoldEarned().size(), 3u) << "no gold between waves";

    // Each end of the level stops the mining as a wave's end does.
    for (auto end : {EventTypes::LevelFail, EventTypes::LevelSuccess}) {
        w.BeginWave();
        // At 0.25 s the miner has started but its first beat, at 0.7 s, is still ahead. The event
        // must therefore stop a miner in the middle of its clip, and the next 3 s would show gold
        // if it did not.
        w.engine.StepSeconds(0.25);
        const auto before = w.GoldEarned().size();
        w.main->eventManager->InvokeEvent(end);
        w.engine.StepSeconds(3.0);
        EXPECT_EQ(w.GoldEarned().size(), before) << base::EnumName(end);
    }
}

// A miner that joins a running wave skips the stagger: its mining clip is checked with no time
// stepped after the add.
TEST_F(MinersTest, AMinerAddedDuringAWaveMinesAtOnce) {
    w.miners().ForceMinerAdd(false);
    w.BeginWave();
    w.engine.StepSeconds(1.0);
    w.miners().MinerAdd(2);
    EXPECT_EQ(Playing(w.miner(2)), "Miners_MINE");
    // The active index follows the order of adding, not the slot: slot 2 is the second miner at
    // work, so it gets index 1.
    EXPECT_EQ(w.miner(2).activeMinerIndex, 1);
    EXPECT_TRUE(w.miner(2).gameObject()->activeSelf());
    EXPECT_FALSE(w.miner(1).gameObject()->activeSelf()) << "slot 1 still waits";

    w.miners().MinerAdd(2);  // no longer waiting: nothing
    w.miners().MinerAdd(7);  // no such slot
    // Neither of the two refused calls may add an entry or repeat one.
    EXPECT_EQ(w.miners().activePlayerMinerControllers.size(), 2u);
}

// A swing pays (damage + add value) x slot multiplier x income multiplier, with the fraction
// dropped. The first case gives 10 x 1.2 x 1.15 = 13.8 and pays 13, where rounding would pay 14.
TEST(MinerSpeedTest, GoldPerSwingIsCutTowardZero) {
    struct Case {
        float damage;
        int minerAddValue;
        int activeIndex;  // slot multipliers 1.0, 1.2, 1.5
        float goldIncomeMultiplier;
        int perSwing;
        const char* text;
    };
    for (const Case& c : {Case{10, 0, 1, 1.15f, 13, "<sprite name=\"Gold\">13/sec"},  // 13.8
                          Case{10, 0, 0, 1.0f, 10, "<sprite name=\"Gold\">10/sec"},
                          Case{3, 1, 2, 2.0f, 12, "<sprite name=\"Gold\">12/sec"},  // (3 + 1) x 1.5 x 2
                          Case{7, 0, 0, 0.5f, 3, "<sprite name=\"Gold\">3/sec"}}) {   // 3.5
        SCOPED_TRACE(c.perSwing);
        // Each case builds its own world, because the miner damage goes in through the constructor
        // and the booster values must not carry over.
        FieldTestWorld w(3, c.damage);
        w.boosters().blueTeamBoosterData.minerAddValue = c.minerAddValue;
        w.boosters().blueTeamBoosterData.goldIncomeMultiplier = c.goldIncomeMultiplier;
        w.StartMiners();
        // The slot multiplier goes by active index, so the miners before it have to be added too:
        // index 2 needs three adds.
        for (int i = 0; i <= c.activeIndex; ++i) w.miners().ForceMinerAdd(false);
        auto& m = w.miner(static_cast<std::size_t>(c.activeIndex));
        EXPECT_EQ(m.GetMineSpeed(), c.perSwing);
        // The label is read after two frames, while GetMineSpeed answers at once.
        w.engine.StepFrames(2);
        EXPECT_EQ(m.minerSpeedText->text, c.text);
    }
}

TEST_F(MinersTest, ForcedAddsTakeTheFirstWaitingMinerAndStopWhenNoneWaits) {
    // Stands in for the head-up display's miner area and records the slots it is told about, in
    // order.
    struct Area : QR::Level::MinerAreaBase {
        std::vector<int> forced;
        int updates = 0;
        void ForceMinerAdd(int index) override { forced.push_back(index); }
        void UpdateMinerData() override { ++updates; }
    };
    auto* area = engine::GameObject::Create("Area")->AddComponent<Area>();
    w.miners().inGameMinerArea = area;
    // A direct MinerAdd does not notify the area, which is why slot 1 is missing from the recorded
    // list. It also leaves a gap, so the forced adds must take slot 0 and then jump to slot 2.
    w.miners().MinerAdd(1);  // bought first, out of order
    w.miners().ForceMinerAdd(false);
    EXPECT_EQ(area->forced, (std::vector<int>{0}));

    // A miner card adds the next one while one waits, and nothing afterwards.
    w.boosters().BlueTeamBoosterAdd(QR::FightSystem::BoosterCardType::MinerExtra);
    EXPECT_EQ(area->forced, (std::vector<int>{0, 2}));
    EXPECT_FALSE(w.miners().MinerAddAvailable());
    w.boosters().BlueTeamBoosterAdd(QR::FightSystem::BoosterCardType::MinerExtra);
    // With no miner waiting, neither the card nor a direct call with the other flag value may
    // notify the area or add a miner.
    w.miners().ForceMinerAdd(true);
    EXPECT_EQ(area->forced.size(), 2u);
    EXPECT_EQ(w.miners().activePlayerMinerControllers.size(), 3u);
}

TEST_F(MinersTest, TheSpeedBoosterRestartsEveryWorkingMinerAfterItsStartClip) {
    w.miners().ForceMinerAdd(false);
    w.miners().ForceMinerAdd(false);
    // The booster needs a stock before it can be used, so two are stored first.
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(QR::FightSystem::BoosterType::MinerSpeedBooster), 2);
    auto& first = w.miner(0);

    // Started between waves: the start clip, then idle.
    w.boosters().BoosterUse(QR::FightSystem::BoosterType::MinerSpeedBooster, false);
    // Both working miners must switch at once, without the stagger of a wave start.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Playing(w.miner(i)), "Miners_BOOSTERACTIVETED");
    EXPECT_FLOAT_EQ(first.particle->transform().localScale().x, 1.5f);
    // Long enough for the start clip to finish; with no wave running the miner must fall back to
    // idle and not to mining.
    w.engine.StepSeconds(1.4);
    EXPECT_EQ(Playing(first), "Miners_IDLE");

    // A wave under the booster mines boosted, 2.5 times the gold a swing.
    w.BeginWave();
    // Half a second covers the staggered starts of both miners, at 0.2 and 0.4 s.
    w.engine.StepSeconds(0.5);
    EXPECT_EQ(Playing(first), "Miners_MINE_BOOSTED");
    EXPECT_TRUE(first.boosterParticle->isPlaying());
    // The plain swing of 10 becomes 10 x 2.5 = 25.
    EXPECT_EQ(first.GetMineSpeed(), 25);

    // The booster ends (its default 30 s): plain mining again.
    w.engine.StepSeconds(30.0);
    // By now 1.4 + 0.5 + 30 = 31.9 s have passed since the booster was used, so it has run out
    // while the wave goes on. Clip, particles, scale and gold must all go back without a new wave.
    EXPECT_EQ(Playing(first), "Miners_MINE");
    EXPECT_FALSE(first.boosterParticle->isPlaying());
    EXPECT_FLOAT_EQ(first.particle->transform().localScale().x, 1.0f);
    EXPECT_EQ(first.GetMineSpeed(), 10);
}

class AddMinerButtonTest : public MinersTest {
public:
    // Builds a button by hand with the references a scene would supply. The ad and ticket marks
    // exist just on rewarded buttons. Initialize is left to the test, so that prefs and managers
    // can be set up before it runs.
    AddMinerButton* Button(int slot, bool rewarded) {
        auto* object = engine::GameObject::Create("AddMinerButton");
        auto* b = object->AddComponent<AddMinerButton>();
        b->minerIndex = slot;
        b->isRewarded = rewarded;
        b->addMinerButton = object->AddComponent<engine::Button>();
        b->addMinerPurchaseText = object->AddComponent<engine::Text>();
        if (rewarded) {
            b->rewardedAdMark = engine::GameObject::Create("Ad", &object->transform());
            b->skipTicketMark = engine::GameObject::Create("Ticket", &object->transform());
        }
        b->_playerMinersManager = &w.miners();
        return b;
    }
};

// Tries both sides of the price of 100: 99 gold buys nothing and costs nothing, 100 buys the slot
// and leaves 0.
TEST_F(AddMinerButtonTest, AGoldButtonSellsItsSlotOnlyWhenThePlayerCanPay) {
    auto purchases = 0;
    w.main->eventManager->Register(EventTypes::MinerPurchase, EventHandler::Function([&](const EventArgsPtr&) { ++purchases; }),
                                   false);
    auto* button = Button(2, false);
    button->Initialize();
    EXPECT_EQ(button->addMinerPurchaseText->text, "<sprite name=\"Gold\">100");

    engine::PlayerPrefs::SetInt(PrefKeys::Currency(0), 99);
    // Tap tells whether the button took the press, not whether the purchase went through, so it is
    // true here as well.
    EXPECT_TRUE(button->addMinerButton->Tap());
    EXPECT_EQ(w.Gold(), 99);
    EXPECT_EQ(purchases, 0);
    EXPECT_TRUE(w.miners().activePlayerMinerControllers.empty());

    engine::PlayerPrefs::SetInt(PrefKeys::Currency(0), 100);
    EXPECT_TRUE(button->addMinerButton->Tap());
    EXPECT_EQ(w.Gold(), 0);
    EXPECT_EQ(purchases, 1);
    ASSERT_EQ(w.miners().activePlayerMinerControllers.size(), 1u);
    // The button must sell its own slot, 2, and not the first waiting one as a forced add would.
    EXPECT_EQ(w.miners().activePlayerMinerControllers[0]->minerID, 2);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(button->addMinerButton->Tap()) << "a sold slot's button is gone";
}

TEST_F(AddMinerButtonTest, ASlotWithoutAPriceStaysHiddenAndIsReportedOnce) {
    auto* button = Button(3, false);  // three costs authored: slots 0 to 2
    button->Initialize();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(0), 1000);
    // The handler is called directly because a hidden button takes no tap; even so it must neither
    // sell the slot nor take gold.
    button->MinerPurchaseButtonClick();
    // A language change gives the button another occasion to refresh; it must stay hidden and must
    // not log again.
    w.main->eventManager->InvokeEvent(EventTypes::LocalizationLanguageUpdate);
    EXPECT_EQ(w.Gold(), 1000);
    EXPECT_TRUE(w.miners().activePlayerMinerControllers.empty());
    // The log is matched by its exact text, so a change of the message's wording has to be made
    // here too.
    int reports = 0;
    for (const auto& line : w.engine.Logs().Entries())
        if (line.text == "[AddMinerButton] Miner slot 3 has no purchase cost; its button stays hidden.") ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(AddMinerButtonTest, ARewardedButtonSaysFreeAndUnlocksItsSlotForASkipTicket) {
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    ads->rewardedAdsController = ads->gameObject()->AddComponent<RewardedAdsController>();
    w.main->adsManager = ads;
    // Currency 3 is the skip tickets and currency 0 the gold. Having both shows which one the
    // button spends.
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(3), 1);
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(0), 500);
    auto* button = Button(2, true);
    button->Initialize();
    w.engine.StepFrames(2);
    EXPECT_EQ(button->addMinerPurchaseText->text, "FREE");
    // While a ticket is owned, its mark replaces the advertisement mark.
    EXPECT_TRUE(button->skipTicketMark->activeSelf());
    EXPECT_FALSE(button->rewardedAdMark->activeSelf());

    // The ticket stands in for the advertisement: spent, and the slot is open.
    EXPECT_TRUE(button->addMinerButton->Tap());
    // The single ticket is used up, which is why the marks below swap back.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::Currency(3), 0), 0);
    EXPECT_EQ(w.Gold(), 500) << "no gold for a rewarded slot";
    ASSERT_EQ(w.miners().activePlayerMinerControllers.size(), 1u);
    EXPECT_EQ(w.miners().activePlayerMinerControllers[0]->minerID, 2);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // Spending the ticket told every rewarded button to look again.
    EXPECT_FALSE(button->skipTicketMark->activeSelf());
    EXPECT_TRUE(button->rewardedAdMark->activeSelf());
}

}  // namespace
