/*
 * Checks the millisecond tick counter and the calendar time, both of which can be set by hand.
 * Freezing the counter is a program-wide switch, so the tests that freeze it let it run again
 * before they end.
 */
#include "os/system/clock.h"

#include <gtest/gtest.h>

#include <chrono>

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
    // 0xFFFFFFF0 plus 0x20 is 0x100000010, of which the low 32 bits, 0x10, remain.
    os::AdvanceClock(0x20);
    EXPECT_EQ(os::GetTickCount(), 0x10u);
    os::FreezeClock(false);
}

TEST(Clock, RunsOnFromTheValueSet) {
    os::FreezeClock(false);
    os::SetTickCount(200000);
    os::Sleep(20);
    uint32_t now = os::GetTickCount();
    // Allows 5 ms of slack below the 20 slept, and nearly ten seconds above for a busy machine.
    EXPECT_GE(now, 200015u);
    EXPECT_LT(now, 210000u);
}

uint64_t CalendarMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

TEST(SystemTime, ReadsTheCalendarClockUnlessATestSetsIt) {
    uint64_t before = CalendarMs();
    uint64_t now = os::SystemTimeMs();
    EXPECT_GE(now, before);
    EXPECT_LE(now, CalendarMs());

    os::SetSystemTimeMs(1234567890123u);
    EXPECT_EQ(os::SystemTimeMs(), 1234567890123u);
    // An empty optional hands the time back to the calendar clock.
    os::SetSystemTimeMs(std::nullopt);
    EXPECT_GE(os::SystemTimeMs(), before);
}

}  // namespace
