// The head-up display's miner area: the gold-per-second readout, the buttons a
// forced add hides and the remote choice of the extra button.
#include "game/ui/InGameMinerArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/testing/FieldTestWorld.h"
#include "game/liveops/RcGameConfigManager.h"

using namespace Game::Scripts::QuarryRaiders::fixtures;
using Game::Scripts::QuarryRaiders::UI::BuildInGameMinerArea;
using Game::Scripts::QuarryRaiders::UI::InGameMinerArea;

namespace {

// Runs the whole path from purchase event to text for several sets of values. Zero miners must
// still give a readout, and 7.9 must show as 7, cut and not rounded.
TEST(MinerAreaTest, TheReadoutSumsEveryCountedMinersGoldPerSecond) {
    struct Case {
        int miners;
        float mineSpeed;
        int minerAddValue;
        std::vector<float> slotMultipliers;
        float goldIncomeMultiplier;
        const char* readout;
    };
    for (const Case& c : {Case{0, 3, 1, {1.0f}, 2, "(0/sec)"},
                          Case{2, 3, 1, {1.0f, 1.5f}, 2, "(20/sec)"},  // (3 + 1) x 1.0 x 2 + (3 + 1) x 1.5 x 2
                          Case{1, 7.9f, 0, {1.0f}, 1, "(7/sec)"},
                          Case{3, 2, 0, {1.0f, 2.0f}, 1, "(8/sec)"}}) {  // the multipliers repeat: 2 + 4 + 2
        SCOPED_TRACE(c.readout);
        FieldTestWorld w(3, c.mineSpeed);
        w.data->minerDataContainer->minerSpeedGeneralMultipliers = c.slotMultipliers;
        w.boosters().blueTeamBoosterData.minerAddValue = c.minerAddValue;
        w.boosters().blueTeamBoosterData.goldIncomeMultiplier = c.goldIncomeMultiplier;
        auto* area = BuildInGameMinerArea(nullptr, &w.miners(), 3);
        area->Initialize();
        // Purchases go through the event bus, so the handlers registered by Initialize are tested
        // along with the sum.
        for (int i = 0; i < c.miners; ++i) w.main->eventManager->InvokeEvent(EventTypes::MinerPurchase);
        // The word is looked up asynchronously, so the text is complete only after some frames.
        w.engine.StepFrames(2);
        EXPECT_EQ(area->goldPerSecondText->text, c.readout);
    }
}

TEST(MinerAreaTest, TheReadoutTakesTheSpeedWhenTheWordArrives) {
    FieldTestWorld w(3, 10);
    w.l10n.package->lookupLatencyFrames = 1;
    auto* area = BuildInGameMinerArea(nullptr, &w.miners(), 3);
    area->Initialize();
    // Goes through the miners manager, which knows the area from the build; this makes the count 1
    // and requests the word.
    w.miners().ForceMinerAdd(false);
    // The income rises before the refresh's lookup is answered.
    w.boosters().blueTeamBoosterData.goldIncomeMultiplier = 1.2f;
    w.engine.StepFrames(2);
    EXPECT_EQ(area->goldPerSecondText->text, "(12/sec)");
    w.boosters().blueTeamBoosterData.goldIncomeMultiplier = 1.5f;
    w.main->eventManager->InvokeEvent(EventTypes::BoosterCardAdd);
    w.engine.StepFrames(2);
    EXPECT_EQ(area->goldPerSecondText->text, "(15/sec)");
    // The speed booster's start and end refresh it too.
    w.boosters().blueTeamBoosterData.goldIncomeMultiplier = 2.7f;
    // Called directly, since changing the multiplier by itself triggers no refresh.
    area->UpdateMinerData();
    w.engine.StepFrames(2);
    EXPECT_EQ(area->goldPerSecondText->text, "(27/sec)");
}

TEST(MinerAreaTest, AForcedAddHidesTheButtonsOfItsSlotOnly) {
    FieldTestWorld w(4);
    auto* area = BuildInGameMinerArea(nullptr, &w.miners(), 4);
    area->Initialize();
    std::vector<int> slots;
    for (auto* b : area->minerButtons) slots.push_back(b->minerIndex);
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 3})) << "the last slot has its rewarded and its plain button";

    area->ForceMinerAdd(3);
    // activeSelf reads the button's own flag, so both buttons of slot 3 must be off, whichever
    // holder Initialize has hidden.
    for (auto* b : area->minerButtons) EXPECT_EQ(b->gameObject()->activeSelf(), b->minerIndex != 3);
    EXPECT_EQ(area->_minerCount, 1);

    // Through the miners: the first waiting miner is slot 0, which has no button.
    w.miners().ForceMinerAdd(false);
    // The count rises although no button was hidden, so the two are independent.
    EXPECT_EQ(area->_minerCount, 2);
    EXPECT_TRUE(area->minerButtons[0]->gameObject()->activeSelf());
}

TEST(MinerAreaTest, RemoteConfigurationPicksTheExtraButtonsVariant) {
    // Both values are tried, so the default alone cannot make the test pass.
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        FieldTestWorld w(3);
        auto* rc = engine::GameObject::Create("RcGameConfigManager")->AddComponent<RcGameConfigManager>();
        rc->RewardedValues = std::make_shared<RewardedValuesConfig>();
        rc->RewardedValues->miner_extra_rewarded_button_in_game_enabled = rewarded;
        // Set before Initialize, which reads the configuration only once.
        RcGameConfigManager::Instance = rc;
        auto* area = BuildInGameMinerArea(nullptr, &w.miners(), 3);
        area->Initialize();
        EXPECT_EQ(area->minerAddRewardedButton->activeSelf(), rewarded);
        EXPECT_EQ(area->minerAddNoneRewardedButton->activeSelf(), !rewarded);
    }
}

}  // namespace
