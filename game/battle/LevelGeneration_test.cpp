// Level choice and generation: wave counts, spawn waits and counts by level,
// the character mix of a sub-wave, the boss wave and the level table.
#include "game/battle/LevelGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "game/battle/testing/LevelTestWorld.h"

using namespace Game::Scripts::QuarryRaiders::Level;
using namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel;
using Game::Scripts::QuarryRaiders::FightSystem::CharacterType;

namespace {

// Reduces a spawn list to a count per type, so a test can check the mix without depending on the
// shuffled order.
std::map<CharacterType, int> Tally(const std::vector<CharacterType>& list) {
    std::map<CharacterType, int> n;
    for (auto t : list) ++n[t];
    return n;
}

// Sets no per-level changes, so the recipe gives the same count at every level, up to the default
// maximum of 100. When a test calls GenerateCharacters directly, the total passed there decides
// instead of this count.
SingleWaveCreateData Recipe(std::vector<CharacterTypePercent> percents, int count = 10) {
    SingleWaveCreateData r;
    r.characterTypePercents = std::move(percents);
    r.characterSpawnStartCount = count;
    return r;
}

}  // namespace

TEST(LevelGenerationTest, TheSmallestBoundThatCoversTheLevelGivesItsWaveCount) {
    WaveLimitData limits;  // (1, 3), (3, 4), (4, 6), (6, 10), default 10
    // Level 0 lies below every bound and takes the lowest one. Level 5 has no bound of its own and
    // is covered by 6; level 7 is covered by none and falls to the default.
    for (auto [level, waves] : {std::pair{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 6}, {5, 10}, {6, 10}, {7, 10}, {100, 10}})
        EXPECT_EQ(limits.GetWaveCountForLevel(level), waves) << "level " << level;
    // The larger bound stands first, so taking the first rule that covers level 0 would give 10
    // instead of 3.
    limits.rules = {{6, 10}, {1, 3}};
    EXPECT_EQ(limits.GetWaveCountForLevel(0), 3);
    limits.rules = {{2, 5}, {2, 7}};
    EXPECT_EQ(limits.GetWaveCountForLevel(1), 5);  // equal bounds: the first
    limits.rules.clear();
    // Differs from the built-in 10 to show that the field is read once no rule is left.
    limits.defaultWaveCount = 8;
    EXPECT_EQ(limits.GetWaveCountForLevel(0), 8);
}

TEST(LevelGenerationTest, SpawnWaitAndCountAccumulateTheirChangesUpToTheirLimits) {
    SingleWaveCreateData r;
    r.spawnWaitStartValue = 3;
    r.spawnWaitPerLevelChanges = {-0.5f, -0.25f};
    r.spawnWaitMinValue = 1;
    // Level 2 has used both listed changes: 3 - 0.5 - 0.25 = 2.25. From there -0.25 repeats,
    // giving 1.25 at level 6 and 0.5 at level 9, which the minimum raises to 1. Level 1000000
    // passes through the early exit of the loop.
    for (auto [level, wait] : {std::pair{0, 3.0f}, {1, 2.5f}, {2, 2.25f}, {6, 1.25f}, {9, 1.0f}, {1000000, 1.0f}})
        EXPECT_FLOAT_EQ(r.GetSpawnWaitTime(level), wait) << "level " << level;
    r.spawnWaitPerLevelChanges.clear();
    EXPECT_FLOAT_EQ(r.GetSpawnWaitTime(5), 3.0f);

    r.characterSpawnStartCount = 10;
    r.characterSpawnPerLevelChanges = {2};
    r.characterSpawnMaxCount = 20;
    // Level 10 adds up to 10 + 10 * 2 = 30 and is cut to 20. The last level would overflow a
    // 32-bit sum before the cut.
    for (auto [level, count] : {std::pair{0, 10}, {3, 16}, {10, 20}, {2000000000, 20}})
        EXPECT_EQ(r.GetSpawnCharacterCount(level), count) << "level " << level;
}

TEST(LevelGenerationTest, FloorSharesFirstThenTheRemainderDrawnByWeight) {
    engine::RandomSource random(7);
    // Each share is exactly 50 / 100 * 10 = 5, so no place is left to draw and the seed affects
    // only the order.
    auto even = GenerateCharacters(Recipe({{CharacterType::RedMelee, 50}, {CharacterType::RedArcher, 50}}), 0, 10, nullptr,
                                   random);
    EXPECT_EQ(Tally(even), (std::map<CharacterType, int>{{CharacterType::RedMelee, 5}, {CharacterType::RedArcher, 5}}));

    // 3 of each, then one draw: 0.5 falls in the second third.
    random.Script({0.5});
    // Each share is 10 / 3, floored to 3, which leaves one place. The shuffle draws again
    // afterwards, but the tally ignores order.
    auto thirds = GenerateCharacters(
        Recipe({{CharacterType::RedMelee, 1}, {CharacterType::RedArcher, 1}, {CharacterType::RedWarrior, 1}}), 0, 10,
        nullptr, random);
    EXPECT_EQ(Tally(thirds), (std::map<CharacterType, int>{
                                 {CharacterType::RedMelee, 3}, {CharacterType::RedArcher, 4}, {CharacterType::RedWarrior, 3}}));
}

TEST(LevelGenerationTest, TheSpawnOrderIsShuffledFromTheGivenRandomSource) {
    auto recipe = Recipe({{CharacterType::RedMelee, 50}, {CharacterType::RedArcher, 50}}, 10);
    // Two sources with equal seeds must agree; the third has another seed.
    engine::RandomSource a(11), b(11), c(12);
    auto first = GenerateCharacters(recipe, 0, 10, nullptr, a);
    EXPECT_EQ(first, GenerateCharacters(recipe, 0, 10, nullptr, b));
    // Five of each type allow only 252 different orders, so two seeds can agree by chance.
    // Replacing the seeds may mean choosing a pair that differs.
    EXPECT_NE(first, GenerateCharacters(recipe, 0, 10, nullptr, c));
    // This is the list as it stands before shuffling: the floor shares appended type by type, in
    // recipe order.
    std::vector<CharacterType> blocks(5, CharacterType::RedMelee);
    blocks.insert(blocks.end(), 5, CharacterType::RedArcher);
    EXPECT_NE(first, blocks);
}

TEST(LevelGenerationTest, BannedAndLockedTypesNeverComeAndNoneLeftIsAWarning) {
    // Supplies both the random source and the log that the last expectation reads.
    engine::Engine world;
    EnemyCharacterUnlockData unlocks;  // RedMelee at 0, RedArcher at 4
    // RedTank has no unlock rule and so counts as unlocked; only the ban keeps it out.
    auto recipe = Recipe({{CharacterType::RedMelee, 50}, {CharacterType::RedArcher, 50}, {CharacterType::RedTank, 10}});
    recipe.bannedCharacters = {CharacterType::RedTank};
    // RedArcher is still locked at level 3, so RedMelee is the only candidate and its share
    // becomes 50 / 50 * 10 = 10.
    auto early = Tally(GenerateCharacters(recipe, 3, 10, &unlocks, world.Rng()));
    EXPECT_EQ(early, (std::map<CharacterType, int>{{CharacterType::RedMelee, 10}}));
    // Level 4 is the unlock level itself, which already counts.
    auto later = Tally(GenerateCharacters(recipe, 4, 10, &unlocks, world.Rng()));
    EXPECT_EQ(later, (std::map<CharacterType, int>{{CharacterType::RedMelee, 5}, {CharacterType::RedArcher, 5}}));

    // With RedMelee banned too and RedArcher locked at level 3, each type is excluded for one
    // reason or the other.
    recipe.bannedCharacters.push_back(CharacterType::RedMelee);
    EXPECT_TRUE(GenerateCharacters(recipe, 3, 10, &unlocks, world.Rng()).empty());
    EXPECT_TRUE(world.Logs().Contains(base::LogLevel::Warning, "⚠️ Level 3: No available character after ban/unlock!"));
}

TEST(LevelGenerationTest, TheLastWaveFromTheBossLevelOnIsBuiltFromTheBossRecipe) {
    engine::Engine world;
    LevelGenerationData settings;
    settings.waveLimitData = WaveLimitData{};
    WaveDataGenerator standard;
    // The empty entry sits in the middle to show that the entry after it is still built. Each
    // ordinary wave then has 2 + 1 = 3 fighters in two sub-waves.
    standard.singleWaves = {Recipe({{CharacterType::RedMelee, 1}}, 2), std::nullopt, Recipe({{CharacterType::RedArcher, 1}}, 1)};
    settings.waveDataGenerators = {standard};
    WaveDataGenerator boss;
    boss.singleWaves = {Recipe({{CharacterType::RedBoss1, 1}}, 1), Recipe({{CharacterType::RedMelee, 1}}, 3)};
    settings.bossWaveDataGenerator = boss;

    // The boss condition keeps its default of 5, so level 4 is the last one without a boss; the
    // rule (4, 6) gives it 6 waves.
    auto atFour = GenerateLevel(4, settings, world.Rng());
    ASSERT_EQ(atFour.waves.size(), 6u);
    for (const auto& wave : atFour.waves) {
        EXPECT_FALSE(wave.HasBossWave());
        ASSERT_EQ(wave.loverWaves.size(), 2u);  // the missing entry is skipped; the last recipe is reused
        EXPECT_EQ(wave.GetTotalEnemyCount(), 3);
    }

    // Bound 6 covers level 5 and gives 10 waves, so the boss wave is at index 9 and index 8 must
    // still be ordinary.
    auto atFive = GenerateLevel(5, settings, world.Rng());
    ASSERT_EQ(atFive.waves.size(), 10u);
    const auto& last = atFive.waves[9].loverWaves;
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(last[0].bossWave);
    // The flag marks the first entry only, although both sub-waves come from the boss recipe.
    EXPECT_FALSE(last[1].bossWave);
    EXPECT_EQ(last[0].characterTypes, (std::vector<CharacterType>{CharacterType::RedBoss1}));
    EXPECT_FALSE(atFive.waves[8].HasBossWave());
    // The helper sets no waits, so these are the recipe's default first wait and spawn wait.
    EXPECT_FLOAT_EQ(last[1].waveFirsWaitTime, 1.0f);
    EXPECT_FLOAT_EQ(last[1].characterSpawnWaitTime, 3.0f);
}

TEST(LevelGenerationTest, WithoutRecipesOrWaveLimitsTheLevelStillHasItsWaves) {
    engine::Engine world;
    LevelGenerationData settings;
    auto level = GenerateLevel(2, settings, world.Rng());
    // The fallback count applies, and with an empty recipe list each wave is present but has no
    // sub-waves.
    ASSERT_EQ(level.waves.size(), 6u);
    for (const auto& wave : level.waves) EXPECT_TRUE(wave.loverWaves.empty());
    EXPECT_TRUE(world.Logs().Contains(base::LogLevel::Error, "no wave limits"));
}

TEST(LevelGenerationTest, SettingsReadFromContentKeepDefaultsAndSkipEmptyEntries) {
    // Each object names only some of its fields, so both the values given and the defaults left in
    // place can be checked.
    auto settings = LevelGenerationData::FromJson(nlohmann::ordered_json::parse(R"({
        "bossEnableConditionLevel": 7,
        "waveLimitData": {"defaultWaveCount": 4},
        "waveDataGenerators": [{"singleWaves": [null, {"firstWaitTime": 2.5, "bannedCharacters": ["RedArcher"],
            "characterTypePercents": [{"characterType": "RedTank", "percent": 30}]}]}]
    })"));
    EXPECT_EQ(settings->bossEnableConditionLevel, 7);
    ASSERT_TRUE(settings->waveLimitData);
    // The document gives no rules, so the four built-in ones remain beside the new default count.
    EXPECT_EQ(settings->waveLimitData->rules.size(), 4u);
    EXPECT_EQ(settings->waveLimitData->defaultWaveCount, 4);
    // An asset the document does not mention stays absent; it is not filled with defaults.
    EXPECT_FALSE(settings->enemyCharacterUnlockData);
    EXPECT_FALSE(settings->bossWaveDataGenerator);
    ASSERT_EQ(settings->waveDataGenerators.size(), 1u);
    const auto& entries = settings->waveDataGenerators[0].singleWaves;
    // The null entry keeps its place, so the real recipe is at index 1. A fatal assertion is used
    // because the lines below index into the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]);
    EXPECT_FLOAT_EQ(entries[1]->firstWaitTime, 2.5f);
    EXPECT_FLOAT_EQ(entries[1]->spawnWaitStartValue, 3.0f);
    EXPECT_EQ(entries[1]->bannedCharacters, (std::vector<CharacterType>{CharacterType::RedArcher}));
    // The array given replaces the two default weights instead of adding to them.
    ASSERT_EQ(entries[1]->characterTypePercents.size(), 1u);
    EXPECT_EQ(entries[1]->characterTypePercents[0].characterType, CharacterType::RedTank);
}

// Every wave and every generated fighter is made when a level starts, so a
// recipe's counts outside their bounds are refused as the settings are read.
TEST(LevelGenerationTest, CountsThatSizeTheLevelAreRefusedOutsideTheirBound) {
    const struct {
        const char* field;
        const char* document;  // COUNT stands for the value tried
        int bound;
    } cases[] = {
        {"waveCount", R"({"waveLimitData": {"rules": [{"levelLessOrEqual": 3, "waveCount": COUNT}]}})", 100},
        {"defaultWaveCount", R"({"waveLimitData": {"defaultWaveCount": COUNT}})", 100},
        {"characterSpawnStartCount", R"({"waveDataGenerators": [{"singleWaves": [{"characterSpawnStartCount": COUNT}]}]})",
         1000},
        {"characterSpawnMaxCount", R"({"waveDataGenerators": [{"singleWaves": [{"characterSpawnMaxCount": COUNT}]}]})", 1000},
    };
    // Takes the document by value, so each call fills in its own copy and the table's text can be
    // used again.
    auto read = [](std::string document, long long count) {
        document.replace(document.find("COUNT"), 5, std::to_string(count));
        return LevelGenerationData::FromJson(nlohmann::ordered_json::parse(document));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Both ends of the range are allowed.
        EXPECT_NO_THROW(read(c.document, 0));
        EXPECT_NO_THROW(read(c.document, c.bound));
        // Just below, just above, and a value that still fits an int but would size an enormous
        // level.
        for (long long count : {-1LL, c.bound + 1LL, 2000000000LL}) {
            try {
                read(c.document, count);
                // Records the failure without leaving the loop, so the remaining values and fields
                // are still tried.
                ADD_FAILURE() << "read " << count;
            } catch (const base::FormatException& e) {
                // The message must name the field, its range and the refused value, so that a
                // content error can be traced from the text alone.
                EXPECT_EQ(e.Message(), std::string("Field '") + c.field + "' must be a count from 0 to " +
                                           std::to_string(c.bound) + ", not " + std::to_string(count) + ".");
            }
        }
    }
}

TEST(LevelGenerationManagerTest, TheTableHoldsHandMadeLevelsAndTheRestIsGenerated) {
    Game::Scripts::QuarryRaiders::Level::fixtures::LevelTestWorld w(Game::Scripts::QuarryRaiders::Level::fixtures::SimpleLevel(1), 3);
    auto& table = *w.data->levelListDataContainer;
    // With the mode on, the table answers each level with its test level, as the end of this test
    // shows, and the rows below would not be consulted.
    table.testLevelMode = false;
    auto handMade = [](int waves) { return std::make_shared<LevelData>(Game::Scripts::QuarryRaiders::Level::fixtures::SimpleLevel(waves)); };
    // The wave counts 2, 5 and 7 differ so that the size alone tells which row answered.
    table.targetLevelData = {{3, handMade(2)}, {3, handMade(5)}, {4, handMade(7)}};
    auto settings = std::make_shared<LevelGenerationData>();
    // Without limits the generated level would have the fallback of 6 waves instead of the 4
    // expected below.
    settings->waveLimitData = WaveLimitData{};
    w.generation->levelGenerationData = settings;

    EXPECT_EQ(w.generation->GetLevelData().waves.size(), 2u);  // the first row of level 3
    engine::PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(w.generation->GetLevelData().waves.size(), 2u);  // kept for the scene
    // Clearing the flag makes the next call choose again, as a new scene's manager would; only
    // then does the saved level 4 take effect.
    w.generation->_setLevelData = false;
    EXPECT_EQ(w.generation->GetLevelData().waves.size(), 7u);
    w.generation->_setLevelData = false;
    // No row holds level 2, so the table yields nothing and the generator takes over. The settings
    // have no recipes, so only the number of waves is checked.
    engine::PlayerPrefs::SetInt("Level", 2);
    EXPECT_EQ(w.generation->GetLevelData().waves.size(), 4u);  // generated: (3, 4) covers 2

    table.testLevelMode = true;
    w.generation->_setLevelData = false;
    // The saved level is still 2, which was generated a moment ago; the test level now takes
    // precedence.
    EXPECT_EQ(w.generation->GetLevelData().waves.size(), 1u);  // the test level for every level
}
