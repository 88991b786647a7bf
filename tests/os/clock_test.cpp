/*
 * Checks a 32-bit tick counter that can be set, frozen and advanced by hand. Its state is shared
 * by the process, so tests that freeze it let it run again at the end.
 */
#include "os/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, IsNeverSmallAtStart) {
    EXPECT_GE(os::GetTickCount(), 100000u);
}

TEST(Clock, FrozenClockStandsUntilAdvanced) {
    os::FreezeClock(true);
    os::SetTickCount(5000);
    EXPECT_EQ(os::GetTickCount(), 5000u);
    os::Sleep(5);
    EXPECT_EQ(os::GetTickCount(), 5000u);
    os::AdvanceClock(33);
    EXPECT_EQ(os::GetTickCount(), 5033u);
    os::FreezeClock(false);
}

TEST(Clock, WrapsAtThirtyTwoBits) {
    os::FreezeClock(true);
    os::SetTickCount(0xFFFFFFF0u);
    os::AdvanceClock(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
    EXPECT_EQ(os::GetTickCount(), 0x10u);
    os::FreezeClock(false);
}

TEST(Clock, RunsOnFromTheValueSet) {
    os::FreezeClock(false);
    os::SetTickCount(200000);
    os::Sleep(20);
    uint32_t now = os::GetTickCount();
    // The wide upper bound allows for a busy machine.
    EXPECT_GE(now, 200015u);
    EXPECT_LT(now, 210000u);
}

}  // namespace
