/*
 * Checks the generator's first values and its range of 0 to 32767; each test seeds it first, since
 * the sequence depends on a state that the calls share.
 */
#include "os/system/random.h"

#include <gtest/gtest.h>

namespace {

// The classic generator's first values for seed 1 and seed 42.
TEST(Random, FollowsTheClassicSequence) {
    os::SeedRandom(1);
    EXPECT_EQ(os::Random(), 41);
    EXPECT_EQ(os::Random(), 18467);
    EXPECT_EQ(os::Random(), 6334);
    os::SeedRandom(42);
    EXPECT_EQ(os::Random(), 175);
}

TEST(Random, StaysWithinRange) {
    os::SeedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        int value = os::Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
