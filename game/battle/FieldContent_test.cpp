// The shipped field content: the layout reads, the miners' clips carry their
// beats, every add-miner button has a price and every tower tier its pictures;
// the turret and the pet have their clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "game/battle/FieldExtrasPrefabs.h"
#include "game/battle/FieldPrefabs.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
// Shared by the tests below and set during static initialisation, before a test body runs.
const auto kDir = ::detail::DefaultContentDir();

// The two files are tied by position: backdrop i belongs to theme i, so a theme added to
// themes.json needs a backdrop name in field.json as well.
TEST(FieldContentTest, TheShippedLayoutHasABackdropPerThemeAndMiningClipsWithBeats) {
    engine::Engine world;
    const auto layout = QR::ShippedFieldLayout(kDir);
    const auto themes = ThemeDataContainer::FromJson(::detail::ReadJsonFile(kDir / "themes.json"));
    EXPECT_EQ(layout.backdrops.size(), themes->themes.size());
    ASSERT_NE(layout.minerSkeleton, nullptr);
    for (const char* clip : {"Miners_IDLE", "Miners_MINE", "Miners_MINE_BOOSTED", "Miners_BOOSTERACTIVETED"}) {
        SCOPED_TRACE(clip);
        // A missing clip has to stop the test here, because the lines below dereference the
        // pointer.
        const auto* found = layout.minerSkeleton->FindAnimation(clip);
        ASSERT_NE(found, nullptr);
        // Matches "Miners_MINE" and "Miners_MINE_BOOSTED". The prefix "Miners" does not match,
        // since the search is case sensitive and starts at the underscore.
        const bool mining = std::string(clip).find("_MINE") != std::string::npos;
        const bool beats = std::any_of(found->events.begin(), found->events.end(), [](auto& e) { return e.name == "MINE"; });
        // The comparison works both ways: a mining clip without a "MINE" beat fails, and so does
        // an idle or booster clip that has one.
        EXPECT_EQ(beats, mining);
    }
}

// Both tables are compared with the layout's slot count, so raising minerSlots in field.json means
// adding a cost and a speed multiplier in miners.json.
TEST(FieldContentTest, EveryMinerSlotHasAPriceAndASpeed) {
    engine::Engine world;
    const auto layout = QR::ShippedFieldLayout(kDir);
    const auto miners = MinerDataContainer::FromJson(::detail::ReadJsonFile(kDir / "miners.json"));
    // The miner area sells slots 1 to the last; slot 0 starts the level working.
    EXPECT_EQ(miners->minerPurchaseCosts.size(), static_cast<std::size_t>(layout.minerSlots));
    EXPECT_EQ(miners->minerSpeedGeneralMultipliers.size(), static_cast<std::size_t>(layout.minerSlots));
    // Equal neighbouring costs pass; a later slot that is cheaper than an earlier one does not.
    EXPECT_TRUE(std::is_sorted(miners->minerPurchaseCosts.begin(), miners->minerPurchaseCosts.end()));
}

TEST(FieldContentTest, EveryTowerTierHasItsThreePictures) {
    const auto towers = TowerDataContainer::FromJson(::detail::ReadJsonFile(kDir / "towers.json"));
    // An empty array would let the loop below pass without checking anything.
    ASSERT_FALSE(towers->towerDataArray.empty());
    for (const auto& tier : towers->towerDataArray) EXPECT_EQ(tier.towerSprite.size(), 3u) << tier.towerSprite.front();
}

// Each text breaks one rule. The first has a skeleton entry but a colour that cannot be parsed,
// and colours are read before the skeleton; the second has a good slot count and no skeleton.
TEST(FieldContentTest, AMalformedLayoutIsRefused) {
    for (const char* text : {R"({"skyDefaultColor": "#XYZ", "minerSkeleton": {}})", R"({"minerSlots": 3})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(QR::FieldLayout::FromJson(nlohmann::ordered_json::parse(text)), base::FormatException);
    }
}

// Each miner slot and each skill button is an object built with the field, so
// a count the shipped layout could not mean (below zero, past the bound) is
// refused as it is read, naming the field, before anything is built.
TEST(FieldContentTest, CountsThatBuildObjectsAreRefusedOutsideTheirBound) {
    engine::Engine world;
    // One row per bounded count. The bound is written out as a number, not taken from the layout's
    // constant, so changing that constant makes this test fail until the row is changed too.
    struct Case {
        const char* file;
        const char* field;
        int bound;
        std::function<int(const nlohmann::ordered_json&)> read;
    };
    const Case cases[] = {
        {"field.json", "minerSlots", 100, [](const auto& doc) { return QR::FieldLayout::FromJson(doc).minerSlots; }},
        {"field_extras.json", "skillButtons", 100,
         [](const auto& doc) { return QR::FieldExtrasLayout::FromJson(doc).skillButtons; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The shipped document is loaded once and only the counted field is overwritten, so the
        // rest stays well formed and a refusal can come only from the count.
        auto doc = ::detail::ReadJsonFile(kDir / c.file);
        // Both ends of the range are allowed: 0 builds no objects and 100 is the last accepted
        // count.
        for (int count : {0, c.bound}) {
            doc[c.field] = count;
            EXPECT_EQ(c.read(doc), count);
        }
        // The values are one below the range, one above it (101) and far above it. Two thousand
        // million still fits a 32-bit int, so it is the bound that has to refuse it.
        for (std::int64_t count : {std::int64_t{-1}, std::int64_t{c.bound} + 1, std::int64_t{2000000000}}) {
            doc[c.field] = count;
            // Written out instead of using EXPECT_THROW because the message is checked as well.
            // For 101 slots it reads "Field 'minerSlots' must be a count from 0 to 100, not 101."
            try {
                c.read(doc);
                ADD_FAILURE() << "read " << count;
            } catch (const base::FormatException& e) {
                EXPECT_EQ(e.Message(), std::string("Field '") + c.field + "' must be a count from 0 to " +
                                           std::to_string(c.bound) + ", not " + std::to_string(count) + ".");
            }
        }
    }
}

}  // namespace

TEST(FieldContentTest, TheShippedExtrasGiveTheTurretItsBeatsAndMuzzlesAndThePetItsClips) {
    engine::Engine world;
    const auto layout = QR::ShippedFieldExtrasLayout(kDir);
    ASSERT_NE(layout.turretSkeleton, nullptr);
    const auto* hit = layout.turretSkeleton->FindAnimation("TURRET_HIT");
    ASSERT_NE(hit, nullptr);
    // One beat is the minimum for the turret to fire at all; the exact number is left to the
    // content, since each further beat adds a shell to the volley.
    EXPECT_GE(std::count_if(hit->events.begin(), hit->events.end(), [](auto& e) { return e.name == "HIT"; }), 1);
    EXPECT_FALSE(layout.turretMuzzles.empty());
    ASSERT_NE(layout.petSkeleton, nullptr);
    EXPECT_NE(layout.petSkeleton->FindAnimation("HIT"), nullptr);
    EXPECT_NE(layout.petSkeleton->FindAnimation("IDLE"), nullptr);
    EXPECT_FALSE(layout.skillTargetPoints.empty());
    EXPECT_GT(layout.skillButtons, 0);
}
