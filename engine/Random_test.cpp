/*
 * Checks seeded repeatability, the bounds of both kinds of range, and scripted draws. The first
 * two tests use RandomSource directly; the last needs an Engine, because the static facade reaches
 * its source through the current world.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "base/Errors.h"
#include "engine/Engine.h"

using namespace engine;

TEST(RandomSourceTest, SameSeedSameDrawsAndRangesKeepTheirBounds) {
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        auto x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    // With 2000 draws over five values a missing one is practically impossible, and the fixed seed
    // makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = a.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty range returns min without using a draw.
    EXPECT_EQ(a.Range(4, 4), 4);
    for (int i = 0; i < 200; ++i) {
        int v = a.Range(5, 2);  // reversed: (2, 5]
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    EXPECT_GE(a.Range(-2147483647 - 1, 2147483647), -2147483647 - 1);  // no overflow on the widest range
}

TEST(RandomSourceTest, ADrawOfExactlyOneStaysInsideTheFloatRange) {
    // This seed's first value() is exactly 1, where -10 + 6.3 * 1 rounds past -3.7.
    constexpr std::uint32_t kSeedDrawingOne = 1682286;
    EXPECT_EQ(RandomSource(kSeedDrawingOne).value(), 1.0f);
    struct Case {
        float min, max;
    };
    // The second case swaps the bounds, so a draw of 1 aims for the lower end, -10. A fresh source
    // per case makes the draw exactly 1 each time.
    for (auto c : {Case{-10.0f, -3.7f}, Case{-3.7f, -10.0f}, Case{0.1f, 0.7f}}) {
        RandomSource r(kSeedDrawingOne);
        float v = r.Range(c.min, c.max);
        EXPECT_GE(v, std::fmin(c.min, c.max)) << c.min << " " << c.max;
        EXPECT_LE(v, std::fmax(c.min, c.max)) << c.min << " " << c.max;
    }
}

TEST(RandomSourceTest, ScriptedResultsComeFirstAndAreCheckedAgainstTheRange) {
    Engine engine;
    Random::Script({3, 0.25, 1.0});
    EXPECT_EQ(Random::Range(0, 5), 3);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Random::value(), 1.0f);  // the float range includes its upper end
    EXPECT_EQ(Random::Source().ScriptedLeft(), 0u);

    Random::Script({5});
    EXPECT_THROW(Random::Range(0, 5), base::InvalidOperationException);  // the upper bound is excluded

    // The rejected 5 left the queue before the throw, so these draws come from the generator.
    Random::InitState(42);
    int first = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first);
}
