/*
 * Checks the bounds of the seeded generator's integer and real draws and that its sequence depends
 * on the seed alone, then that the crypto generator can produce every byte value. The seeds are
 * fixed, so the Random cases draw the same numbers on each run.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace scramble {

TEST(Random, IntegerDrawIncludesLowerAndExcludesUpperBound) {
    Random rng(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = rng.Range(1, 18);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 18);
        seen.insert(v);
    }
    // 1 to 17 makes 17 values; 5000 draws give each about 290 chances to appear.
    EXPECT_EQ(seen.size(), 17u);
}

TEST(Random, EmptyIntegerRangeYieldsItsLowerBound) {
    Random rng(7);
    EXPECT_EQ(rng.Range(0, 0), 0);
    EXPECT_EQ(rng.Range(5, 3), 5);
    EXPECT_EQ(rng.Range(4, 5), 4);
}

TEST(Random, RealDrawReachesBothEnds) {
    Random rng(3);
    float lo = 1, hi = 0;
    // Stops early only once exactly 0 and exactly 1 have both been drawn; otherwise coming within
    // 1e-5 of each end is enough.
    for (int i = 0; i < 2'000'000 && (lo > 0 || hi < 1); ++i) {
        float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-5f);
    EXPECT_GT(hi, 1 - 1e-5f);
    for (int i = 0; i < 1000; ++i) {
        float v = rng.Range(2.5f, 4.5f);
        ASSERT_GE(v, 2.5f);
        ASSERT_LE(v, 4.5f);
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(CryptoRandom, FillsEveryByteValueEventually) {
    std::set<int> seen;
    // Unseeded, but 20000 draws average 78 per value, so a missing one is practically impossible.
    for (int i = 0; i < 20000 && seen.size() < 256; ++i) seen.insert(CryptoRandom::Byte());
    EXPECT_EQ(seen.size(), 256u);
}

}  // namespace scramble
