/*
 * Exercises the authored data tables in three ways: built by hand in memory, reached through
 * DataManager, and parsed from JSON by the content loader. Player progress is not kept in the
 * tables; tests write it to PlayerPrefs under keys such as "Level" or "Pet1Level", and the lookups
 * combine it with the rows. Much of what is pinned down is behaviour at the edges, which differs
 * by table: an index past the end may wrap, stop at the last row or go back to the first, and a
 * missing row may give null, a fallback or an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Errors.h"
#include "base/testing/TempFolder.h"
#include "engine/Preferences.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/AdjustDataContainer.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/PetDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/SpeakingDataContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using namespace Game::Scripts::QuarryRaiders::FightSystem;
using engine::PlayerPrefs;
using Game::Scripts::Framework::fixtures::TestRegistry;
using nlohmann::ordered_json;

class DataTest : public ::testing::Test {
protected:
    // Matches by substring, so callers may give only the fixed part of a message. The log is not
    // cleared between calls, so a count covers the whole test up to that point.
    std::size_t Count(base::LogLevel level, const std::string& text) const {
        std::size_t n = 0;
        for (const auto& e : t.world->Logs().Entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++n;
        return n;
    }

    TestRegistry t;
};

TEST_F(DataTest, LevelBandsPickTheBandHoldingTheStoredLevel) {
    GeneralEconomyDataContainer economy;
    // A band starts at its own level and runs until the next one starts: 9 still belongs to the
    // band of 1, and 10 opens the next. The last band has no upper end, so 25 gets 2.0.
    economy.goldSpawnMultiplierData = {{1, 1.0f}, {10, 1.5f}, {20, 2.0f}};
    EXPECT_FLOAT_EQ(economy.GetGoldSpawnCount(), 1.0f);  // "Level" absent reads as 1
    struct Case {
        int level;
        float expected;
    };
    for (const Case c : {Case{1, 1.0f}, Case{9, 1.0f}, Case{10, 1.5f}, Case{15, 1.5f}, Case{20, 2.0f}, Case{25, 2.0f},
                         Case{0, 2.0f}}) {  // below the first band falls through to the last
        EXPECT_FLOAT_EQ(economy.TestGold(c.level), c.expected) << c.level;
        // TestGold stores the level it is given before it looks up the band, so calling it changes
        // the player's saved level.
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.level);
    }
    EXPECT_FLOAT_EQ(economy.TestEnemyDefeat(5), 0.0f);  // no rows
    // With a single row the starting level is not decisive: level 5 lies below 30 and still gets
    // 4.0.
    economy.enemyDefeatCurrencyAmountGem2Data = {{30, 4.0f}};
    EXPECT_FLOAT_EQ(economy.TestEnemyDefeat(5), 4.0f);  // one row answers for every level
}

TEST_F(DataTest, DailyRewardsCycleByDay) {
    DailyRewardDataContainer daily;
    EXPECT_EQ(daily.GetRewardData(0), nullptr);
    EXPECT_EQ(daily.DayCount(), 0);
    // The amount equals the row's index, so the amount read back tells which day was chosen.
    for (int i = 0; i < 7; ++i) daily.rewardData.emplace_back(std::vector<RewardItem>{{RewardItemType::GemGreen, i}});
    // Days past the end wrap: 9 % 7 = 2. A negative day does not wrap backwards but gives the
    // first row.
    EXPECT_EQ(daily.GetRewardData(9)->rewardList[0].amount, 2);
    EXPECT_EQ(daily.GetRewardData(-3)->rewardList[0].amount, 0);
    EXPECT_EQ(daily.DayCount(), 7);
}

TEST_F(DataTest, TowerUpgradesStopAtTheLastTowerAndFeedItsHealth) {
    TowerDataContainer tower;
    for (int cost : {200, 300, 400, 500}) tower.towerDataArray.push_back({{"t" + std::to_string(cost)}, cost, 3});
    // An index outside the four rows, negative ones included, gives the last tower. With no stored
    // "TowerLevel" the active tower is the first, at cost 200.
    EXPECT_EQ(tower.GetTowerDataByIndex(99)->towerCost, 500);
    EXPECT_EQ(tower.GetTowerDataByIndex(-1)->towerCost, 500);
    EXPECT_EQ(tower.GetActiveTowerData()->towerCost, 200);

    // The two upgrades raise the evolve counter to 2, and the counter is added to the health: 3 +
    // 2 = 5.
    tower.UpgradeTotalTowerLevel();
    tower.UpgradeTotalTowerLevel();
    EXPECT_EQ(tower.GetTowerEvolveCounterLevel(), 2);
    EXPECT_EQ(tower.GetHealth(), 3 + 2);

    // Index 3 is the last of four towers. UpgradeTower then keeps the level at 3 but still sets
    // the evolve counter back from 2 to 0, which also takes away the health it added.
    PlayerPrefs::SetInt("TowerLevel", 3);
    EXPECT_TRUE(tower.CheckMaxLevel());
    tower.UpgradeTower();
    EXPECT_EQ(tower.GetActiveTowerLevel(), 3);
    EXPECT_EQ(tower.GetTowerEvolveCounterLevel(), 0);
    PlayerPrefs::SetInt("TowerLevel", 1);
    tower.UpgradeTower();
    EXPECT_EQ(tower.GetActiveTowerLevel(), 2);
    EXPECT_FALSE(tower.CheckMaxLevel());
    EXPECT_EQ(TowerDataContainer().GetTowerDataByIndex(0), nullptr);
}

TEST_F(DataTest, RemoteKeysAnswerTheAndroidNameOrLogAndGiveEmpty) {
    RcKeyContainer keys;
    // RateScreen appears twice with different Android names, to show which record wins. Initialize
    // is not called here, so the first lookup has to build the map itself.
    keys.keys = std::vector<RcKeyData>{{RcKey::RateScreen, "rate_old", "ios_rate"},
                                       {RcKey::InterstitialActiveLevel, "inter_level", "ios_inter"},
                                       {RcKey::RateScreen, "rate_screen", "ios_rate"}};
    EXPECT_EQ(keys.GetKey(RcKey::RateScreen), "rate_screen");  // later record wins; built on first use
    std::string out = "x";
    EXPECT_TRUE(keys.TryGetKey(RcKey::InterstitialActiveLevel, out));
    EXPECT_EQ(out, "inter_level");

    // Both lookup forms log the missing key, hence two errors. TryGetKey also overwrites out on a
    // miss, so the earlier "inter_level" does not linger there.
    EXPECT_EQ(keys.GetKey(RcKey::SkillButtonRewardedButtonEnabled), "");
    EXPECT_FALSE(keys.TryGetKey(RcKey::SkillButtonRewardedButtonEnabled, out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(Count(base::LogLevel::Error,
                    "[RCKeyContainer] Key not found in container: SkillButtonRewardedButtonEnabled"),
              2u);
}

TEST_F(DataTest, SpritesOfRewardItemsFallBackToGold) {
    SpriteDataContainer sprites;
    // Before BuildMap has run there is no map at all, which is a warning and null rather than an
    // exception.
    EXPECT_EQ(sprites.GetSpriteData(RewardItemType::GemGreen), nullptr);
    EXPECT_EQ(Count(base::LogLevel::Warning, "[GetSpriteData] Sprite dictionary is null."), 1u);

    sprites.spriteData = {{SpriteType::GemGreen, "emerald"}};
    sprites.BuildMap();
    // The two overloads treat a miss differently. Asking by RewardItemType tries the Gold row next
    // and gives null with a warning if that is absent too; asking by SpriteType has no fallback
    // and throws.
    EXPECT_EQ(sprites.GetSpriteData(RewardItemType::GemGreen)->sprite, "emerald");
    EXPECT_EQ(sprites.GetSpriteData(RewardItemType::ShieldBooster), nullptr);  // no gold to fall back to either
    EXPECT_EQ(Count(base::LogLevel::Warning, "[GetSpriteData] Missing SpriteData for ShieldBooster and Gold fallback."), 1u);
    EXPECT_THROW(sprites.GetSpriteData(SpriteType::Gold), base::KeyNotFoundException);

    sprites.spriteData.push_back({SpriteType::Gold, "gold"});
    // Rows added later are found only after the map is built again, and BuildMap can be repeated
    // on the same table.
    sprites.BuildMap();
    EXPECT_EQ(sprites.GetSpriteData(RewardItemType::ShieldBooster)->sprite, "gold");
    EXPECT_EQ(sprites.GetSpriteData(RewardItemType::SkipItTicket)->sprite, "gold");

    // A second Gold row makes the rebuild throw, so a repeated sprite type is an authoring error
    // and does not replace the first row.
    sprites.spriteData.push_back({SpriteType::Gold, "gold2"});
    EXPECT_THROW(sprites.BuildMap(), base::ArgumentException);
}

TEST_F(DataTest, ScannedTablesGiveNoneAndMappedTablesFailForMissingRows) {
    StatsDataContainer stats;
    stats.statsData = {{StatsType::Armor, "a", "b"}};
    EXPECT_EQ(stats.GetStatsData(StatsType::Damage), nullptr);
    const StatsData* armor = stats.GetStatsData(StatsType::Armor);
    // AddValue works through a pointer to const because the sum lives in PlayerPrefs under
    // "Armor", not in the row: 1.5 + 0.5 = 2.0.
    armor->AddValue(1.5f);
    armor->AddValue(0.5f);
    EXPECT_FLOAT_EQ(armor->GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Armor"), 2.0f);

    OnBoardingDataContainer onboarding;
    // Two rows share one type; the scan stops at the first, so the target level is 4 and not 9.
    onboarding.onBoardingData = {{4, OnBoardingType::TurretBooster}, {9, OnBoardingType::TurretBooster}};
    EXPECT_EQ(onboarding.GetOnBoardingData(OnBoardingType::TurretBooster)->targetLevel, 4);
    EXPECT_EQ(onboarding.GetOnBoardingData(OnBoardingType::ShopTutorial), nullptr);

    BoosterDataContainer boosters;
    boosters.boosterData.push_back({});
    boosters.boosterData[0].boosterType = BoosterType::ShieldBooster;
    // A booster holds no unlock level of its own. It names an onboarding step, and GetUnlockLevel
    // takes the target level, 4, from that step's row.
    boosters.boosterData[0].onBoardingType = OnBoardingType::TurretBooster;
    boosters.Initialize();
    EXPECT_EQ(boosters.GetBoosterData(BoosterType::ShieldBooster).GetUnlockLevel(onboarding), 4);
    EXPECT_THROW(boosters.GetBoosterData(BoosterType::TurretBooster), base::KeyNotFoundException);

    EnemyThemeSkinDataContainer skins;
    skins.enemyThemeSkinData = {{CharacterType::RedMelee, {"a", "b"}}};
    skins.Initialize();
    const auto& melee = skins.GetEnemyThemeSkinData(CharacterType::RedMelee);
    // Outside the two names, skins fall back to the first one, "a", unlike towers, which fall back
    // to the last row.
    EXPECT_EQ(melee.GetThemeSkinName(1), "b");
    EXPECT_EQ(melee.GetThemeSkinName(5), "a");
    EXPECT_EQ(melee.GetThemeSkinName(-1), "a");
    EXPECT_THROW(skins.GetEnemyThemeSkinData(CharacterType::RedTank), base::KeyNotFoundException);
}

TEST_F(DataTest, SmallLookupsByIndexLevelAndCount) {
    MinerDataContainer miners;
    miners.minerSpeedGeneralMultipliers = {1.0f, 1.5f, 2.0f};
    // Index 4 wraps over three multipliers: 4 % 3 = 1, giving 1.5. Stopping at the end would have
    // given 2.0. An empty list has nothing to wrap over and throws.
    EXPECT_FLOAT_EQ(miners.GetMinerSpeedGeneralMultiplier(4), 1.5f);
    EXPECT_THROW(MinerDataContainer().GetMinerSpeedGeneralMultiplier(0), base::ArgumentOutOfRangeException);

    SpeakingDataContainer speaking;
    EXPECT_EQ(speaking.GetSpeakingData(), nullptr);
    // The rows start blank; SetData writes the text keys into them. Level 4 is beyond the three
    // rows and still finds one.
    speaking.speakingData.resize(3);
    speaking.SetData();
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(speaking.GetSpeakingData()->textOne, "Speaking2Key1");
    EXPECT_EQ(speaking.GetSpeakingData()->textTwo, "Speaking2Key2");

    AdjustDataContainer adjust;
    // Level rows are matched on the second field and purchase rows on the third. Two rows carry
    // level 5, and the first is returned.
    adjust.LevelAdjustData = {{"lv5", 5, 0}, {"lv5b", 5, 0}};
    adjust.IapAdjustData = {{"iap", 0, 2}};
    EXPECT_EQ(adjust.GetLevelAdjustKey(5), "lv5");
    EXPECT_EQ(adjust.GetLevelAdjustKey(6), "");
    EXPECT_EQ(adjust.GetIapAdjustKey(2), "iap");
    EXPECT_EQ(adjust.GetInterAdjustKey(1), "");
}

TEST_F(DataTest, PetIndicatorsNeedTheGemsAndTheLevel) {
    auto* data = t.Make<DataManager>("Data");
    data->petDataContainer = std::make_shared<PetDataContainer>();
    data->petDataContainer->petData.push_back({});
    data->petDataContainer->petData[0].upgradeCosts = {20, 40};

    PlayerPrefs::SetInt("Level", 5);
    // The crack indicator needs at least 65 of currency 2 and level 4 or more, so 64 fails and 65
    // passes at level 5, while 65 at level 3 fails again.
    PlayerPrefs::SetInt("Currency2", 64);
    EXPECT_FALSE(data->GetPetCrackWaiting());
    PlayerPrefs::SetInt("Currency2", 65);
    EXPECT_TRUE(data->GetPetCrackWaiting());
    PlayerPrefs::SetInt("Level", 3);
    EXPECT_FALSE(data->GetPetCrackWaiting());
    EXPECT_FALSE(data->GetPetUpgradeWaiting());  // not hatched

    // Hatching swaps the indicators: the crack one goes off for good while this flag is set, and
    // the upgrade one can now turn on.
    PlayerPrefs::SetInt("Pet1CrackCompleted", 1);
    EXPECT_FALSE(data->GetPetCrackWaiting());
    PlayerPrefs::SetInt("Pet1Level", 7);  // past the cost list: the last cost
    // Pet level 7 has no entry among the two costs, so the last, 40, applies; 39 is one short and
    // 40 is enough.
    PlayerPrefs::SetInt("Currency2", 39);
    EXPECT_FALSE(data->GetPetUpgradeWaiting());
    PlayerPrefs::SetInt("Currency2", 40);
    EXPECT_TRUE(data->GetPetUpgradeWaiting());
}

TEST_F(DataTest, PetListsClampToTheirLastEntryAndEmptyListsGiveNothingLoggedOnce) {
    PetData pet;
    pet.upgradeCosts = {20, 30, 45, 60};
    pet.petEggIcons = {"egg_0", "egg_1"};
    // Level 9 lies past four costs, so the last one, 60, is charged; picture 5 of two likewise
    // gives the second.
    PlayerPrefs::SetInt("Pet1Level", 9);
    EXPECT_EQ(pet.GetUpgradeCost(), 60);
    EXPECT_EQ(pet.GetPetEggIcon(5), "egg_1");
    PlayerPrefs::SetInt("Pet1Level", 3);
    EXPECT_EQ(pet.GetTotalDamage(), 65);

    PetData empty;
    // Both calls are repeated on purpose: the counts below expect a single error for the costs and
    // a single one for the pictures.
    EXPECT_EQ(empty.GetUpgradeCost(), 0);
    EXPECT_EQ(empty.GetUpgradeCost(), 0);
    EXPECT_EQ(empty.GetPetEggIcon(0), "");
    EXPECT_EQ(empty.GetPetEggIcon(2), "");
    EXPECT_EQ(Count(base::LogLevel::Error, "[PetData] No upgrade costs for Pet1, cost 0 used."), 1u);
    EXPECT_EQ(Count(base::LogLevel::Error, "[PetData] No egg pictures for Pet1; no picture is shown."), 1u);
}

// The data manager over small tables of its own and of the battle.
class DataManagerTest : public DataTest {
protected:
    // Fills just the tables the indicator and speed tests read, leaving the others null, which
    // DataManager::Initialize must accept. The character information map is built here because
    // some tests never call that method. The start-up test does, so the same map gets built a
    // second time.
    DataManagerTest() {
        data = t.Make<DataManager>("Data");
        data->characterInformationDataContainer = std::make_shared<CharacterInformationDataContainer>();
        CharacterInformation miner;
        miner.characterType = CharacterType::Miner1;
        miner.attackDamage = 4.0f;
        data->characterInformationDataContainer->playerCharacterInformation.push_back(miner);
        data->characterInformationDataContainer->Initialize();
        data->characterUpgradeDataContainer = std::make_shared<CharacterUpgradeDataContainer>();
        // The upgrade rows have one price each, all different, so a test can choose an amount of
        // green gems that affords some characters and not others.
        for (auto [type, price] : {std::pair{CharacterType::Miner1, 10}, std::pair{CharacterType::BlueMelee, 100},
                                   std::pair{CharacterType::BlueWarrior, 50}, std::pair{CharacterType::BlueArcher, 60},
                                   std::pair{CharacterType::BlueTank, 70}, std::pair{CharacterType::BlueWizard, 80}}) {
            CharacterUpgradeData row;
            row.characterType = type;
            row.damageAddAmount = 0.5f;
            row.purchaseValues = {price};
            data->characterUpgradeDataContainer->characterUpgradeData.push_back(row);
        }
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        // Only warrior and archer have an unlock step. Tank and wizard are left out to cover a
        // character whose step is missing.
        data->onBoardingDataContainer->onBoardingData = {{5, OnBoardingType::WarriorCharacterUnlock},
                                                         {2, OnBoardingType::ArcherCharacterUnlock}};
        data->themeDataContainer = std::make_shared<ThemeDataContainer>();
        for (int i = 0; i < 2; ++i) {
            ThemeData theme;
            theme.themeIndex = i;
            theme.themeChangeLevel = 2;
            data->themeDataContainer->themes.push_back(theme);
        }
        data->levelListDataContainer = std::make_shared<LevelListDataContainer>();
    }

    DataManager* data = nullptr;
};

TEST_F(DataManagerTest, StartUpFollowsTheThemeAndTheLevelTestMode) {
    // The test mode stores one less than the wanted level: target 12 leaves "Level" at 11.
    data->levelListDataContainer->testLevelMode = true;
    data->levelListDataContainer->targetTestLevel = 12;
    data->Initialize();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 11);
    ASSERT_NE(data->activeThemeData, nullptr);
    EXPECT_EQ(data->activeThemeData->themeIndex, 0);
    // A counter of 2 reaches themeChangeLevel, so theme 1 is due, but the cached pointer stays on
    // theme 0 until LevelEnded makes the manager look again.
    PlayerPrefs::SetInt("ThemeLevelCounter", 2);
    EXPECT_EQ(data->activeThemeData->themeIndex, 0);  // follows only at the end of a level
    t.Bus().InvokeEvent(EventTypes::LevelEnded);
    EXPECT_EQ(data->activeThemeData->themeIndex, 1);
}

TEST_F(DataManagerTest, ARepeatedMapKeyFailsTheStartUp) {
    data->boosterDataContainer = std::make_shared<BoosterDataContainer>();
    // resize makes two default rows, so both have the same booster type and the map cannot be
    // built.
    data->boosterDataContainer->boosterData.resize(2);  // both TurretBooster
    EXPECT_THROW(data->Initialize(), base::ArgumentException);
}

TEST_F(DataManagerTest, MinerSpeedIsTheMinersDamagePlusItsUpgrades) {
    EXPECT_FLOAT_EQ(data->GetMinerMineSpeed(), 4.0f);
    // Three upgrade levels at 0.5 damage each add 1.5 to the base 4.0, giving 5.5.
    PlayerPrefs::SetInt("UpgradeLevelMiner1", 3);
    EXPECT_FLOAT_EQ(data->GetMinerMineSpeed(), 4.0f + 1.5f);
}

TEST_F(DataManagerTest, TheHeroIndicatorNeedsAnAffordableUnlockedUpgrade) {
    struct Case {
        int green, level;
        bool expected;
    };
    // With 70 green, warrior, archer and tank are all affordable, yet level 1 is below the unlock
    // levels 5 and 2 and the tank has no step. With 60 at level 2 the archer alone turns the
    // answer to true.
    for (const Case c : {Case{49, 9, false},   // nothing affordable
                         Case{100, 0, true},   // the melee needs no unlock
                         Case{50, 4, false},   // warrior affordable but locked; archer (60) too dear
                         Case{50, 5, true},    // warrior unlocked
                         Case{70, 1, false},   // archer unlocks at 2; tank and wizard have no onboarding row
                         Case{60, 2, true}}) {
        PlayerPrefs::SetInt("Currency1", c.green);
        PlayerPrefs::SetInt("Level", c.level);
        EXPECT_EQ(data->GetCharacterUpdateWaiting(), c.expected) << c.green << " " << c.level;
    }
}

TEST_F(DataTest, TablesReadEnumNamesOrNumbersAndRefuseUnknownNames) {
    // One row names its type and the other gives it as a number; 4 stands for ShieldBooster.
    auto sprites = SpriteDataContainer::FromJson(ordered_json::parse(
        R"({"spriteData":[{"spriteType":"GemPurple","sprite":"gem"},{"spriteType":4,"sprite":"shield"}]})"));
    ASSERT_EQ(sprites->spriteData.size(), 2u);
    EXPECT_EQ(sprites->spriteData[0].spriteType, SpriteType::GemPurple);
    EXPECT_EQ(sprites->spriteData[1].spriteType, SpriteType::ShieldBooster);

    auto boosters = BoosterDataContainer::FromJson(ordered_json::parse(R"({"boosterData":[{"boosterType":"ShieldBooster"}]})"));
    EXPECT_EQ(boosters->boosterData[0].boosterTime, 30.0f);  // missing fields keep the row defaults
    EXPECT_EQ(boosters->boosterData[0].purchaseValue, 300);

    EXPECT_THROW(SpriteDataContainer::FromJson(ordered_json::parse(R"({"spriteData":[{"spriteType":"Silver"}]})")),
                 base::FormatException);
}

TEST_F(DataTest, ContentLoaderLogsMissingFilesAndNamesBrokenOnes) {
    // The process id in the folder name keeps test processes running at the same time from
    // overwriting each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("quarry_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir / "towers.json") << R"({"baseHealth": 7, "towerDataArray": [{"towerCost": 9}]})";

    auto* data = t.Make<DataManager>("Data");
    detail::LoadInto(*data, dir);
    EXPECT_EQ(data->towerDataContainer->GetHealth(), 7);
    EXPECT_EQ(data->towerDataContainer->GetTowerDataByIndex(0)->towerCost, 9);
    // A missing file is logged as an error but not thrown, and its container still exists with no
    // rows, so users of the table find an object and not null.
    ASSERT_TRUE(data->speakingDataContainer);
    EXPECT_TRUE(data->speakingDataContainer->speakingData.empty());
    EXPECT_GE(Count(base::LogLevel::Error, "[ContentLoader] Missing content file"), 1u);

    std::ofstream(dir / "towers.json") << R"({"baseHealth": )";
    // Caught by hand instead of with EXPECT_THROW because the message matters too: it must name
    // the broken file.
    try {
        detail::LoadInto(*data, dir);
        ADD_FAILURE() << "a broken table must fail";
    } catch (const base::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("towers.json"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// A value its field cannot hold exactly is refused by name, never cut, wrapped
// or left to undefined behaviour; whole numbers written as floats are fine.
TEST_F(DataTest, ValuesTheFieldCannotHoldFailNamingTheFileAndTheField) {
    base::fixtures::TempFolder dir;
    const std::string intRange = "a whole number from -2147483648 to 2147483647";
    struct Case {
        const char* file;
        std::string text;
        std::string error;
    };
    // The texts cover fractions, overflow, wrong JSON types and excessive nesting. 3000000000 is
    // above the int limit whether written whole or as 3000000000.0, and 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits. An element of a list is reported with its index, as in
    // 'minerPurchaseCosts[1]'. The last text nests 100000 arrays, far past the limit of 64.
    const std::vector<Case> cases = {
        {"towers.json", R"({"baseHealth": 1e300})", "Field 'baseHealth' must be " + intRange + ", not 1e+300."},
        {"towers.json", R"({"baseHealth": 2.5})", "Field 'baseHealth' must be " + intRange + ", not 2.5."},
        {"towers.json", R"({"baseHealth": 3000000000})", "Field 'baseHealth' must be " + intRange + ", not 3000000000."},
        {"towers.json", R"({"baseHealth": 3000000000.0})", "Field 'baseHealth' must be " + intRange + ", not 3000000000.0."},
        {"towers.json", R"({"baseHealth": "7"})", "Field 'baseHealth' must be " + intRange + ", not \"7\"."},
        {"towers.json", R"({"towerDataArray": [{"towerCost": -1e19}]})", "Field 'towerCost' must be " + intRange + ", not -1e+19."},
        {"miners.json", R"({"minerPurchaseCosts": [1, 2.5]})", "Field 'minerPurchaseCosts[1]' must be " + intRange + ", not 2.5."},
        {"speaking.json", R"({"speakingData": [{"speed": 1e300}]})", "Field 'speed' must be a number a float can hold, not 1e+300."},
        {"boosters.json", R"({"boosterData": [{"showBoosterReUseTime": 1}]})", "Field 'showBoosterReUseTime' must be true or false, not 1."},
        {"sprites.json", R"({"spriteData": [{"spriteType": {"deep": [[1]]}}]})", "Unknown enumeration value in content for 'spriteType': an object"},
        {"sprites.json", R"({"spriteData": [{"spriteType": 4294967296}]})", "Field 'spriteType' must be " + intRange + ", not 4294967296."},
        {"sprites.json", R"({"spriteData": [{"spriteType": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         "The JSON document nests arrays and objects deeper than 64 levels."},
    };
    auto* data = t.Make<DataManager>("Data");
    for (const auto& c : cases) {
        dir.Write(c.file, c.text);
        try {
            detail::LoadInto(*data, dir.Path());
            ADD_FAILURE() << c.file << " read: " << c.text.substr(0, 80);
        } catch (const base::FormatException& e) {
            // The whole message is compared, so the loader's prefix and the full file path are
            // part of what is fixed here.
            EXPECT_EQ(e.Message(), "[ContentLoader] " + dir.File(c.file) + ": " + c.error);
        }
        // LoadInto reads the whole folder, so a bad file left behind could fail the next case with
        // the wrong message.
        std::filesystem::remove(dir.File(c.file));
    }
    // 7.0 and -0.0 are written as floats but are whole, so they are read as 7 and 0.
    dir.Write("towers.json", R"({"baseHealth": 7.0, "towerDataArray": [{"towerCost": -0.0}]})");
    detail::LoadInto(*data, dir.Path());
    EXPECT_EQ(data->towerDataContainer->GetHealth(), 7);
    EXPECT_EQ(data->towerDataContainer->GetTowerDataByIndex(0)->towerCost, 0);
}

// The shipped tables are authored by hand; a typo in an enumeration name or a
// field type must show up here rather than at start-up.
TEST_F(DataTest, ShippedTablesLoadWithoutErrors) {
    // The real content folder is found through the environment; without the variable the test is
    // skipped and does not fail.
    const char* src = std::getenv("QUARRY_SOURCE_DIR");
    if (!src) GTEST_SKIP() << "QUARRY_SOURCE_DIR not set";
    auto* data = t.Make<DataManager>("Data");
    detail::LoadInto(*data, std::filesystem::path(src) / "content");
    // Missing files only log an error, so a load that does not throw is not proof enough; the log
    // has to be searched as well.
    for (const auto& e : t.world->Logs().Entries()) EXPECT_NE(e.level, base::LogLevel::Error) << e.text;
    EXPECT_EQ(data->dailyRewardDataContainer->DayCount(), 7);
}

}  // namespace
