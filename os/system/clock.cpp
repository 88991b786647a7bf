/*
 * The tick count is a base reading plus the real milliseconds since that base was taken, or the
 * base alone while frozen. Setting, advancing and freezing all end in SetTickCount, which renews
 * the base and its start together. RealTimeMs and SystemTimeMs keep apart from this state, the
 * latter with an override of its own.
 */
#include "os/system/clock.h"

#include <chrono>
#include <thread>

namespace os {
namespace {

constexpr uint32_t kStartTicks = 100000;

struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    uint32_t base = kStartTicks;  // the reading at `start`
    bool frozen = false;
};

ClockState& State() {
    static ClockState state;
    return state;
}

uint32_t ElapsedSinceStart(const ClockState& s) {
    auto elapsed = std::chrono::steady_clock::now() - s.start;
    // Keeps the low 32 bits, so long runs wrap as the tick count does.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The calendar time that tests set, or nothing for the real one.
std::optional<uint64_t>& FixedSystemTime() {
    static std::optional<uint64_t> fixed;
    return fixed;
}

}  // namespace

uint32_t GetTickCount() {
    ClockState& s = State();
    if (s.frozen) {
        return s.base;
    }
    return s.base + ElapsedSinceStart(s);
}

void SetTickCount(uint32_t ms) {
    ClockState& s = State();
    s.start = std::chrono::steady_clock::now();
    s.base = ms;
}

void FreezeClock(bool frozen) {
    // Read before the flag changes, since the flag decides how the reading is made. Setting it
    // again afterwards drops the time spent frozen: frozen at 5000 and thawed 300 ms later, the
    // clock goes on from 5000.
    uint32_t now = GetTickCount();
    State().frozen = frozen;
    SetTickCount(now);
}

void AdvanceClock(uint32_t ms) {
    SetTickCount(GetTickCount() + ms);
}

uint64_t RealTimeMs() {
    // The first call fixes the zero point.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

uint64_t SystemTimeMs() {
    if (FixedSystemTime()) {
        return *FixedSystemTime();
    }
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

void SetSystemTimeMs(std::optional<uint64_t> ms) {
    FixedSystemTime() = ms;
}

void Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace os
