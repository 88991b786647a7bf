// A fresh input manager on a stopped clock, with keys pressed by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "os/input/keyboard.h"
#include "os/system/clock.h"
#include "program/main/service_tables.h"
#include "program/platform/input/input_manager.h"

namespace velquin::testing {

// Times passed to At() are offsets from this value, so expected times in the tests read as
// milliseconds since the start.
inline constexpr uint32_t kStartTime = 200000;

// Virtual keys used by the tests.
inline constexpr uint32_t kUpKey = 0x26;
inline constexpr uint32_t kDownKey = 0x28;
inline constexpr uint32_t kKeyA = 0x41;
inline constexpr uint32_t kKeyZ = 0x5A;
inline constexpr uint32_t kLeftButtonKey = 0x01;

// Key-table rows.
inline constexpr int kUpRow = 17;
inline constexpr int kDownRow = 19;
inline constexpr int kRowA = 32;
inline constexpr int kRowZ = 57;

class InputTest : public ::testing::Test {
  protected:
    // Key state and clock are set before the manager is built, so its constructor already sees no
    // keys down and the stopped time. TearDown() destroys the manager before the service tables it
    // was built after.
    void SetUp() override {
        os::ResetKeyState();
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        CreateServiceTables();
        input = std::make_unique<InputManager>();
    }
    void TearDown() override {
        input.reset();
        DeleteServiceTables();
        os::ResetKeyState();
        os::FreezeClock(false);
    }

    // This only records the event; bound actions pick it up at the next Poll().
    static void Press(uint32_t virtualKey) { os::RecordKeyEvent(virtualKey, true); }
    static void Release(uint32_t virtualKey) { os::RecordKeyEvent(virtualKey, false); }
    // The offset is absolute, not added to the last one: At(100) followed by At(501) stands at 501
    // ms, not 601.
    static void At(uint32_t msAfterStart) { os::SetTickCount(kStartTime + msAfterStart); }

    std::unique_ptr<InputManager> input;
};

}  // namespace velquin::testing
