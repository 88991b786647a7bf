/*
 * Feeds key events into the shared key state and checks what the two ways of reading it return.
 * GetAsyncKeyState uses up the record of a press when it reports it, whereas a KeyboardSnapshot
 * keeps its first answer for a key.
 */
#include "os/input/keyboard.h"

#include <gtest/gtest.h>

namespace os {
namespace {

class Keyboard : public ::testing::Test {
  protected:
    // The key state outlives a test, so it is cleared on both sides.
    void SetUp() override { ResetKeyState(); }
    void TearDown() override { ResetKeyState(); }
};

TEST_F(Keyboard, HeldKeyReportsDownAndThePressOnce) {
    RecordKeyEvent(0x41, true);
    // The top bit means held and the lowest a press since the last query; the cast keeps a set top
    // bit from comparing as a negative number.
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(0x41)), 0x8001);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(0x41)), 0x8000);
    RecordKeyEvent(0x41, true);  // key repeat is no new press
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(0x41)), 0x8000);
    RecordKeyEvent(0x41, false);
    EXPECT_EQ(GetAsyncKeyState(0x41), 0);
}

TEST_F(Keyboard, TapBetweenQueriesIsSeenOnce) {
    RecordKeyEvent(0x20, true);
    RecordKeyEvent(0x20, false);
    EXPECT_EQ(GetAsyncKeyState(0x20), 1);
    EXPECT_EQ(GetAsyncKeyState(0x20), 0);
}

TEST_F(Keyboard, KeysOutsideTheRangeAreNeverDown) {
    RecordKeyEvent(256, true);
    for (int key : {-1, 256, 0xFFFF}) {
        EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
        KeyboardSnapshot snapshot;
        EXPECT_FALSE(snapshot.IsDown(key)) << key;
    }
}

TEST_F(Keyboard, SnapshotAsksEachKeyOnce) {
    RecordKeyEvent(0x0D, true);
    RecordKeyEvent(0x0D, false);
    RecordKeyEvent(0x26, true);
    KeyboardSnapshot poll;
    EXPECT_TRUE(poll.IsDown(0x0D));
    EXPECT_TRUE(poll.IsDown(0x0D)) << "the same poll sees the tap again";
    EXPECT_TRUE(poll.IsDown(0x26));
    EXPECT_FALSE(poll.IsDown(0x28));
    RecordKeyEvent(0x28, true);
    EXPECT_FALSE(poll.IsDown(0x28)) << "answered already in this poll";

    // The first poll used up the tap of 0x0D, while the press of 0x28 came after its answer and
    // still waits for this one.
    KeyboardSnapshot next;
    EXPECT_FALSE(next.IsDown(0x0D));
    EXPECT_TRUE(next.IsDown(0x26));
    EXPECT_TRUE(next.IsDown(0x28));
}

}  // namespace
}  // namespace os
