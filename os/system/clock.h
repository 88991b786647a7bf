// The millisecond tick clock that every timer of the game reads.
//
// Like the system tick count it is 32 bits wide and wraps after 2^32 ms. It is
// never small when the program starts (at least 100000), so "time since 0"
// arithmetic in old timers never sees a negative start. Tests can set it and
// stop it so that scenario runs are repeatable.
#pragma once

#include <cstdint>
#include <optional>

namespace os {

uint32_t GetTickCount();

// From now on the clock reads `ms` and runs on from there (or stands, when frozen).
void SetTickCount(uint32_t ms);

// A frozen clock stands still until it is advanced, set or thawed.
void FreezeClock(bool frozen);
void AdvanceClock(uint32_t ms);

// Real milliseconds since the program started, untouched by the settings
// above: for pacing, never for game logic.
uint64_t RealTimeMs();

// Milliseconds since 1970 by the calendar clock: what differs from one run of
// the program to the next (the random seed), never for timing or game logic.
uint64_t SystemTimeMs();
// Tests: from now on SystemTimeMs reads `ms`; std::nullopt gives the real clock back.
void SetSystemTimeMs(std::optional<uint64_t> ms);

// Gives the processor up for about `ms` milliseconds of real time.
void Sleep(uint32_t ms);

}  // namespace os
