/*
 * Checks the Pcg32 generator and the tuple hash, both of which must give the same output for the
 * same input. The generator is tested for its exact sequence, for the bounds of its ranges and for
 * its rough distribution; seeds are fixed, so the statistical checks give the same result on each
 * run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/tuple_hash.h"

using namespace eld::engine;

TEST(Pcg32, SameSeedGivesSameSequenceAndKnownFirstValues) {
    // The array below is filled by a braced list, which C++ evaluates left to right, so the three
    // draws from a are stored in sequence order.
    Pcg32 a(42), b(42), c(43);
    // Fixed values guard against any change of the generator: saved seeds must replay identically.
    const uint32_t expected[] = {a.next_u32(), a.next_u32(), a.next_u32()};
    EXPECT_EQ(b.next_u32(), expected[0]);
    EXPECT_EQ(b.next_u32(), expected[1]);
    EXPECT_EQ(b.next_u32(), expected[2]);
    EXPECT_NE(c.next_u32(), expected[0]);
    // The reference PCG32 (state 42, stream 54) starts with 0xa15c02b7.
    Pcg32 reference(42, 54);
    EXPECT_EQ(reference.next_u32(), 0xa15c02b7u);
    EXPECT_EQ(reference.next_u32(), 0x7b47f409u);
}

TEST(Pcg32, UniformIntStaysInBoundsAndCoversThem) {
    Pcg32 r(7);
    std::map<int64_t, int> seen;
    for (int i = 0; i < 6000; ++i) {
        int64_t v = r.uniform_int(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    // 6000 draws over the six values -2 to 3 give about 1000 each, with a standard deviation near
    // 29, so 150 is a wide margin.
    for (auto& [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;
    EXPECT_EQ(r.uniform_int(5, 5), 5);
    EXPECT_EQ(r.uniform_int(5, 1), 5);  // empty range gives its lower end
}

TEST(Pcg32, UniformRealAndChance) {
    Pcg32 r(9);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        double v = r.uniform_real(0.8, 1.4);
        ASSERT_GE(v, 0.8);
        // The upper bound is exclusive here, unlike in uniform_int, where 3 itself is drawn.
        ASSERT_LT(v, 1.4);
        hits += r.chance(0.25);
    }
    EXPECT_NEAR(hits, 2500, 200);
    EXPECT_FALSE(r.chance(0.0));
    EXPECT_TRUE(r.chance(1.0));
}

TEST(TupleHash, StableOrderSensitiveAndTextAware) {
    EXPECT_EQ(hash_tuple({1, 2, 3}), hash_tuple({1, 2, 3}));
    EXPECT_NE(hash_tuple({1, 2, 3}), hash_tuple({3, 2, 1}));
    // A trailing zero must change the hash, so the number of elements has to count as well as
    // their values.
    EXPECT_NE(hash_tuple({1, 2}), hash_tuple({1, 2, 0}));
    EXPECT_NE(hash_tuple("grass", {1}), hash_tuple("trees", {1}));
    EXPECT_EQ(hash_tuple("grass", {4, 5}), hash_tuple("grass", {4, 5}));
}
