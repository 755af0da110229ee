// Rewards: what each item grants, in which order the bus hears of it.
#include "game/battle/RewardController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/EnumNames.h"
#include "engine/Preferences.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/liveops/IAPManager.h"

namespace {

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;
using FS::BoosterType;
using FS::RewardItemType;
using Game::Scripts::QuarryRaiders::RewardController;

// Records what the bus carries as one line of text per event, so a test can compare both the
// content and the order of the events with a plain list.
class RewardTest : public ::testing::Test {
public:
    Game::Scripts::Framework::fixtures::TestRegistry t;
    RewardController* rewards = t.Make<RewardController>("RewardController");
    std::vector<std::string> heard;

    RewardTest() {
        // The reward code only announces earnings; this manager has to be listening for them to
        // reach the stored balances checked below.
        t.Make<CurrencyManager>("Currency")->Initialize();
        for (auto type : {EventTypes::CurrencyEarned, EventTypes::BoosterValueUpdate, EventTypes::RewardedTicketUpdate,
                          EventTypes::UpdateMmIndicator})
            t.Bus().Register(type, EventHandler::Function([this, type](const EventArgsPtr& a) {
                                 std::string line(base::EnumName(type));
                                 // The text depends on the arguments that came along: a currency
                                 // event reads "CurrencyEarned 1 40", while an event with neither
                                 // kind of arguments leaves just its name.
                                 if (auto* c = ArgsIf<CurrencyArgs>(a))
                                     line += " " + std::to_string(c->CurrencyId) + " " + std::to_string(c->ChangeValue);
                                 if (auto* b = ArgsIf<BoosterArgs>(a))
                                     line += std::string(" ") + std::string(base::EnumName(b->BoosterType)) +
                                             (b->IsRewarded ? " rewarded" : "");
                                 heard.push_back(line);
                             }),
                             false);
    }
};

TEST_F(RewardTest, EachItemGrantsItsKindAndTheMenuHearsOncePerItem) {
    struct Case {
        RewardItemType type;
        int amount;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {RewardItemType::GemGreen, 40, {"CurrencyEarned 1 40", "UpdateMmIndicator"}},
        {RewardItemType::GemPurple, 6, {"CurrencyEarned 2 6", "UpdateMmIndicator"}},
        {RewardItemType::TurretBooster, 1, {"BoosterValueUpdate TurretBooster", "UpdateMmIndicator"}},
        {RewardItemType::ShieldBooster, 3, {"BoosterValueUpdate ShieldBooster", "UpdateMmIndicator"}},
        {RewardItemType::MinerSpeedBooster, 2, {"BoosterValueUpdate MinerSpeedBooster", "UpdateMmIndicator"}},
        // The ticket is credited before the ad buttons are told to look again.
        {RewardItemType::SkipItTicket, 1, {"CurrencyEarned 3 1", "RewardedTicketUpdate", "UpdateMmIndicator"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(base::EnumName(c.type)));
        // The fixture is shared by all rows of the table, so the events of the row before must be
        // dropped first.
        heard.clear();
        rewards->GiveReward(RewardData({RewardItem(c.type, c.amount)}), false);
        EXPECT_EQ(heard, c.heard);
    }
    // The events are turned into stored balances: 40 green gems under id 1 and one ticket under id
    // 3.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::Currency(1), 0), 40);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::Currency(3), 0), 1);
}

TEST_F(RewardTest, BoosterStocksGrowFromWhatIsStored) {
    // One stock starts at 2 and the other has no entry, so the results are 2 + 3 = 5 and 0 + 1 =
    // 1.
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::ShieldBooster), 2);
    // The animation is asked for although no reward show is set, so this also covers the unset
    // callback: the events stay the same.
    rewards->GiveReward(RewardData({RewardItem(RewardItemType::ShieldBooster, 3),
                                    RewardItem(RewardItemType::TurretBooster, 1)}),
                        true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::ShieldBooster), 0), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster), 0), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"BoosterValueUpdate ShieldBooster", "UpdateMmIndicator",
                                               "BoosterValueUpdate TurretBooster", "UpdateMmIndicator"}));
}

TEST_F(RewardTest, ADynamicGreenGemRewardGrantsTheAmountOfTheSavedLevel) {
    auto* iap = t.Make<IAPManager>("IAPManager");
    // The saved level 3 lies between the two rows and takes the one for level 1, so 25.9 is cut to
    // 25.
    iap->IAPDatas->emeraldData = {{1, 25.9f}, {5, 60.0f}};
    t.registry->iapManager = iap;
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 3);
    // The green amount of 100 is there to be ignored; the same number on the purple item must come
    // through unchanged.
    RewardData reward({RewardItem(RewardItemType::GemGreen, 100), RewardItem(RewardItemType::GemPurple, 100)});
    reward.dynamicEmeraldReward = true;
    rewards->GiveReward(reward, true);
    // The purple gems keep their amount; the green amount is cut toward zero.
    EXPECT_EQ(heard, (std::vector<std::string>{"CurrencyEarned 1 25", "UpdateMmIndicator", "CurrencyEarned 2 100",
                                               "UpdateMmIndicator"}));
}

TEST_F(RewardTest, AnUnknownItemGrantsNothingButStillCounts) {
    // The value 9 matches no case of the switch, so no earning is announced, but the indicator
    // event is raised in the loop and follows each item regardless.
    rewards->GiveReward(RewardData({RewardItem(static_cast<RewardItemType>(9), 5)}), false);
    EXPECT_EQ(heard, (std::vector<std::string>{"UpdateMmIndicator"}));
}

}  // namespace
