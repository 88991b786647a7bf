/*
 * Drives the input manager with hand-made key events on a stopped clock and checks what it
 * answers. Most tests bind rows to actions, record presses, move the clock, call Poll() and then
 * query; the order matters because actions and rows change state at a poll. Key edges and the last
 * key compare the current poll with the one before, which is why several tests poll twice. Typed
 * characters and mouse moves take another path, through HandleWindowMessage(), and need no poll.
 * The rest pins down bindings, the player count and the answers for arguments out of range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/video/window.h"
#include "program/platform/input/input_actions.h"
#include "tests/program/platform/input/input_fixture.h"

namespace velquin::testing {
namespace {

// Held from time 0; polled and asked at each time.
struct TriggerCase {
    const char* name;
    int action;
    // Offsets for At(), in rising order; triggered holds the expected answer at the same index, so
    // both lists need equal length.
    std::vector<uint32_t> times;
    std::vector<bool> triggered;
};

class ActionTriggers : public InputTest, public ::testing::WithParamInterface<TriggerCase> {};

// The key is pressed once and never released. IsActionDown() stays true at every step, so the
// changing trigger answers come from the action's repeat rule and not from the key.
TEST_P(ActionTriggers, HeldKeyTriggersAsTheActionRepeats) {
    const TriggerCase& c = GetParam();
    input->BindKey(c.action, kUpRow, true, 0);
    Press(kUpKey);
    for (size_t i = 0; i < c.times.size(); ++i) {
        At(c.times[i]);
        input->Poll();
        EXPECT_EQ(input->IsActionTriggered(c.action, 0), c.triggered[i]) << "at " << c.times[i];
        EXPECT_TRUE(input->IsActionDown(c.action, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTriggers,
    ::testing::Values(
        // One-shot without repeat: once per press, however long it is held.
        TriggerCase{"Attack1",
                    action::kAttack1,
                    {0, 100, 501, 1000, 2000},
                    {true, false, false, false, false}},
        // Repeats at every query more than 500 ms after the press.
        TriggerCase{"MoveUp",
                    action::kMoveUp,
                    {0, 100, 500, 501, 700, 2000},
                    {true, false, false, true, true, true}},
        TriggerCase{"Tab", action::kTab, {0, 499, 500, 501}, {true, false, false, true}},
        // Not one-shot: every query while held.
        TriggerCase{"Run", action::kRun, {0, 16, 32, 600}, {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The repeat delay restarts with each press. At 1000 ms the first press is 1000 ms old, but the
// second, seen at 600 ms, is only 400 ms old, short of the 500 ms limit.
TEST_F(InputTest, RepeatWaitsForTheNextPress) {
    input->BindKey(action::kMoveDown, kDownRow, true, 0);
    Press(kDownKey);
    input->Poll();
    Release(kDownKey);
    At(400);
    // This poll has to see the key up; without it the second press would look like the same long
    // hold.
    input->Poll();
    EXPECT_FALSE(input->IsActionTriggered(action::kMoveDown, 0));
    Press(kDownKey);
    At(600);
    input->Poll();
    EXPECT_TRUE(input->IsActionTriggered(action::kMoveDown, 0));
    At(1000);
    input->Poll();
    EXPECT_FALSE(input->IsActionTriggered(action::kMoveDown, 0)) << "400 ms after the new press";
}

// Holding counts from the poll that first sees the key, not from the recorded event: the press is
// recorded at 0 ms, seen at 10 ms, and at 260 ms has been held for 250 ms.
TEST_F(InputTest, HeldTimeCountsFromThePressAndReleaseShowsOnce) {
    input->BindKey(action::kAttack2, kRowA, false, 0);
    Press(kKeyA);
    At(10);
    input->Poll();
    At(260);
    // Asked before the next poll, so the time is worked out from the current clock and not stored
    // by Poll().
    EXPECT_EQ(input->GetActionHeldTime(action::kAttack2, 0), 250u);
    input->Poll();
    EXPECT_EQ(input->GetActionHeldTime(action::kAttack2, 0), 250u);
    EXPECT_FALSE(input->IsActionReleased(action::kAttack2, 0));

    Release(kKeyA);
    input->Poll();
    EXPECT_EQ(input->GetActionHeldTime(action::kAttack2, 0), 0u);
    EXPECT_TRUE(input->IsActionReleased(action::kAttack2, 0));
    // The release is an edge between two polls. Once both the previous and the current poll find
    // the key up, it is gone.
    input->Poll();
    EXPECT_FALSE(input->IsActionReleased(action::kAttack2, 0));
}

// A press that has already ended by the time of the poll still counts as down for that one poll.
// Both players must see it, so reading the tap for player 0 may not use it up for player 1.
TEST_F(InputTest, KeyTappedBetweenPollsCountsOnceForEveryone) {
    input->BindKey(action::kAttack1, kUpRow, true, 0);
    input->BindKey(action::kAttack1, kUpRow, true, 1);
    input->Poll();
    Press(kUpKey);
    Release(kUpKey);
    input->Poll();
    for (int player : {0, 1}) {
        EXPECT_TRUE(input->IsActionTriggered(action::kAttack1, player)) << player;
        EXPECT_TRUE(input->IsKeyDown(kUpRow, player)) << player;
    }
    // With no new event the tap ends here, and the row shows its release at this poll.
    input->Poll();
    for (int player : {0, 1}) {
        EXPECT_FALSE(input->IsActionDown(action::kAttack1, player)) << player;
        EXPECT_FALSE(input->IsKeyDown(kUpRow, player)) << player;
        EXPECT_TRUE(input->IsKeyReleased(kUpRow, player)) << player;
    }
}

TEST_F(InputTest, MouseButtonBindingWorksForEveryPlayer) {
    const int mouse1 = KeyIndexFromName("mouse1");
    // The count must be raised first, because BindKey() refuses players beyond it.
    input->SetPlayerCount(3);
    for (int player = 0; player < 3; ++player) {
        input->BindKey(action::kAttack1, mouse1, true, player);
    }
    Press(kLeftButtonKey);
    input->Poll();
    for (int player = 0; player < 3; ++player) {
        EXPECT_TRUE(input->IsActionTriggered(action::kAttack1, player)) << player;
        EXPECT_TRUE(input->IsKeyDown(kLeftMouseRow, player)) << player;
    }
}

// No Poll() comes before the queries: keyboard and mouse codes are answered from the recorded key
// state directly, unlike rows and actions.
TEST_F(InputTest, KeyCodesBySource) {
    Press(kKeyA);
    Press(kLeftButtonKey);
    struct Case {
        KeyCode code;
        bool down;
    };
    // Mouse codes number the buttons from 1 to 3, so 4 matches nothing. Joystick codes end at 35,
    // the fourth direction after 32 buttons, so 36 is past the end, and a joystick player byte of
    // 0 selects no stick.
    const Case cases[] = {
        {MakeKeyCode(kKeyA, kKeyboardSource), true},
        {MakeKeyCode(kKeyA, kKeyboardSource, 7), true},  // the player byte does not matter
        {MakeKeyCode(kKeyZ, kKeyboardSource), false},
        {MakeKeyCode(1, kMouseSource, 3), true},
        {MakeKeyCode(2, kMouseSource), false},
        {MakeKeyCode(4, kMouseSource), false},
        {MakeKeyCode(kLeftButtonKey, 2), false},  // no such source
        {MakeKeyCode(0, kJoystickSource, 0), false},
        {MakeKeyCode(36, kJoystickSource, 1), false},
        {0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input->IsKeyCodeDown(c.code), c.down) << std::hex << c.code;
    }
}

// Poll() looks for the last key among rows down at the poll before. A is therefore missed at the
// first poll and found at the second, although it has been released by then.
TEST_F(InputTest, LastKeyIsARowThatWasDownAtThePreviousPoll) {
    // Starting from -1 shows that a query without a last key still writes 0 to the row.
    int32_t row = -1;
    Press(kKeyA);
    input->Poll();
    EXPECT_EQ(input->GetLastKey(0, &row), nullptr) << "not yet down at the poll before";
    EXPECT_EQ(row, 0);

    Release(kKeyA);
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, &row), "a");
    EXPECT_EQ(row, kRowA);
    EXPECT_STREQ(input->GetLastKey(1, &row), "a") << "each player scans the keys";

    // No row was down at the previous poll, so the scan finds nothing and leaves the stored key
    // alone.
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, &row), "a") << "kept after the key is up";

    // Clearing touches one player: player 1 keeps "a". The row pointer may be null when just the
    // name is wanted.
    input->ClearLastKey(0);
    EXPECT_EQ(input->GetLastKey(0, &row), nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_STREQ(input->GetLastKey(1, nullptr), "a");
}

// The scan runs up the rows and each hit replaces the last, so press order does not matter: Z (57)
// beats A (32) although it was pressed first, and mouse1 (133) beats both.
TEST_F(InputTest, HighestRowDownBeforeWinsTheLastKey) {
    Press(kKeyZ);
    Press(kKeyA);
    input->Poll();
    input->Poll();
    int32_t row = 0;
    EXPECT_STREQ(input->GetLastKey(0, &row), "z");
    EXPECT_EQ(row, kRowZ);
    Press(kLeftButtonKey);
    // The first poll makes the button current and the second makes it previous, which is the state
    // the scan reads.
    input->Poll();
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, &row), "mouse1");
}

// Characters come out in the order they went in. A full queue refuses the new character and keeps
// the old ones, and room returns once it has been emptied.
TEST_F(InputTest, TypedQueueHoldsTenCharacters) {
    for (uint8_t c = 'a'; c < 'a' + InputManager::kTypedQueueSize; ++c) {
        EXPECT_TRUE(input->PushTypedChar(c));
    }
    EXPECT_FALSE(input->PushTypedChar('z')) << "the eleventh is dropped";
    std::string popped;
    // Zero is the answer of an empty queue, so it ends the loop and could not be told apart from a
    // queued zero.
    for (uint8_t c = input->PopTypedChar(); c != 0; c = input->PopTypedChar()) {
        popped += static_cast<char>(c);
    }
    EXPECT_EQ(popped, "abcdefghij");
    EXPECT_EQ(input->PopTypedChar(), 0);
    EXPECT_TRUE(input->PushTypedChar('k'));
    EXPECT_EQ(input->PopTypedChar(), 'k');
}

// 0x142 is cut to 0x42. The KeyDown message adds nothing to the queue, so the fourth pop finds it
// empty.
TEST_F(InputTest, CharMessagesQueueTheLowByte) {
    for (uint32_t character : {0x41u, 0x1Bu, 0x142u}) {
        input->HandleWindowMessage({os::MessageKind::Char, character, 0});
    }
    input->HandleWindowMessage({os::MessageKind::KeyDown, 0x43, 0});
    EXPECT_EQ(input->PopTypedChar(), 0x41);
    EXPECT_EQ(input->PopTypedChar(), 0x1B);
    EXPECT_EQ(input->PopTypedChar(), 0x42);
    EXPECT_EQ(input->PopTypedChar(), 0);
}

struct EdgeCase {
    int32_t x;
    int32_t y;
    bool xReset;
    bool yReset;
};

class MouseOffsets : public InputTest, public ::testing::WithParamInterface<EdgeCase> {
  protected:
    static ScreenSize Screen() { return {512, 384}; }
    void Move(int32_t x, int32_t y) {
        // The position is packed as in a window message: x in the low 16 bits and y in the high
        // 16. Shifting binds tighter than the bitwise or, so (10, 200) becomes 0xC8000A.
        input->HandleWindowMessage({os::MessageKind::MouseMove, 0, x | y << 16});
    }
};

// SetMousePos() does not move the real pointer but leaves an offset: raw 200, 200 set to 300, 250
// gives 100 and 50. A later raw 21, 200 reads 121, 250, while raw 10, 200 reads 10, 250 because x
// has lost its offset.
TEST_P(MouseOffsets, MoveNearAnEdgeResetsThatOffset) {
    const EdgeCase& c = GetParam();
    input->SetScreenSizeSource(&Screen);
    Move(200, 200);
    input->SetMousePos(300, 250);
    EXPECT_EQ(input->GetMouseX(), 300);
    EXPECT_EQ(input->GetMouseY(), 250);
    Move(c.x, c.y);
    EXPECT_EQ(input->GetMouseX(), c.x + (c.xReset ? 0 : 100));
    EXPECT_EQ(input->GetMouseY(), c.y + (c.yReset ? 0 : 50));
}

// The border is 20 pixels on each side, limits included. With a width of 512, x resets at 20 and
// 492 but not at 21 or 491; with a height of 384, y resets at 364 but not at 363. The axes are
// judged separately, and a corner resets both.
INSTANTIATE_TEST_SUITE_P(
    Edges, MouseOffsets,
    ::testing::Values(EdgeCase{10, 200, true, false}, EdgeCase{20, 200, true, false},
                      EdgeCase{21, 200, false, false}, EdgeCase{491, 200, false, false},
                      EdgeCase{492, 200, true, false}, EdgeCase{200, 20, false, true},
                      EdgeCase{200, 363, false, false}, EdgeCase{200, 364, false, true},
                      EdgeCase{0, 383, true, true}));

// The count is kept between 0 and 4, but a negative request becomes 1, not 0.
TEST_F(InputTest, PlayerCountIsClamped) {
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 0}, {1, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (auto [asked, kept] : cases) {
        input->SetPlayerCount(asked);
        EXPECT_EQ(input->GetPlayerCount(), kept) << asked;
    }
}

// Lowering the count hides a player without dropping the bindings: the one made for player 1 at
// the start works again once the count is back to 2. With a count of 0 even player 0 gets no
// answer.
TEST_F(InputTest, PlayersOutsideTheCountAreNeitherPolledNorAnswered) {
    input->BindKey(action::kRun, kRowA, true, 1);
    input->SetPlayerCount(1);
    Press(kKeyA);
    input->Poll();
    input->Poll();
    EXPECT_FALSE(input->IsActionDown(action::kRun, 1));
    EXPECT_FALSE(input->IsKeyDown(kRowA, 1));
    EXPECT_EQ(input->GetLastKey(1, nullptr), nullptr);
    EXPECT_EQ(input->BindKey(action::kRun, kRowA, true, 1), 0);
    input->SetPlayerCount(2);
    input->Poll();
    EXPECT_TRUE(input->IsActionDown(action::kRun, 1));
    input->SetPlayerCount(0);
    EXPECT_FALSE(input->IsKeyDown(kRowA, 0));
}

// Refused calls must return false, zero or null and change nothing. The key is held throughout, so
// the last check can prove that player 0's binding survived.
TEST_F(InputTest, OutOfRangeArgumentsGiveTheNullAnswer) {
    input->BindKey(action::kRun, kRowA, true, 0);
    Press(kKeyA);
    input->Poll();
    input->Poll();
    // Actions run from 0 to 18, so 19 is the first one out of range. The pair {5, 2} has a valid
    // action, but player 2 lies beyond the default count.
    for (auto [action, player] : {std::pair{-1, 0}, {19, 0}, {0, -1}, {0, 4}, {5, 2}}) {
        EXPECT_FALSE(input->IsActionTriggered(action, player)) << action << "," << player;
        EXPECT_FALSE(input->IsActionDown(action, player));
        EXPECT_FALSE(input->IsActionReleased(action, player));
        EXPECT_EQ(input->GetActionHeldTime(action, player), 0u);
        // A non-zero start shows that the refused call writes 0 to the count instead of leaving it
        // untouched.
        int32_t count = 7;
        EXPECT_EQ(input->GetActionBindings(player, action, &count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(input->BindKey(action, kRowA, true, player), 0);
    }
    for (auto [row, player] : {std::pair{-1, 0}, {kKeyCount, 0}, {kRowA, -1}, {kRowA, 4}}) {
        EXPECT_FALSE(input->IsKeyDown(row, player)) << row << "," << player;
        EXPECT_FALSE(input->IsKeyReleased(row, player));
        EXPECT_EQ(input->BindKey(action::kRun, row, true, player), 0);
    }
    EXPECT_EQ(input->GetLastKey(-1, nullptr), nullptr);
    EXPECT_EQ(input->GetLastKey(4, nullptr), nullptr);
    input->ClearLastKey(-1);
    input->ClearLastKey(4);
    input->ClearBindings(9);
    EXPECT_TRUE(input->IsActionDown(action::kRun, 0)) << "nothing else changed";
}

// The third argument picks the slot: true writes slot 0, false writes slot 1. The count becomes 2
// after a single binding, so a reader of the names must expect null entries below the count.
// BindKey() returns 3 when it accepts and 0 when it refuses.
TEST_F(InputTest, BindKeyFillsSlotZeroOrOneAndSetsTheCountToTwo) {
    ASSERT_EQ(input->BindKey(action::kAttack1, kRowA, true, 0), 3);
    int32_t count = 0;
    const char* const* names = input->GetActionBindings(0, action::kAttack1, &count);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names[0], "a");
    EXPECT_EQ(names[1], nullptr);
    EXPECT_EQ(names[2], nullptr);

    ASSERT_EQ(input->BindKey(action::kAttack1, kRowZ, false, 0), 3);
    // Binding slot 0 again replaces "a" with "up" and leaves "z" in slot 1.
    ASSERT_EQ(input->BindKey(action::kAttack1, kUpRow, true, 0), 3);
    names = input->GetActionBindings(0, action::kAttack1, &count);
    EXPECT_STREQ(names[0], "up");
    EXPECT_STREQ(names[1], "z");
    EXPECT_EQ(count, 2);

    // Z sits in slot 1 and slot 0's key is up, so one held binding is enough for the action.
    Press(kKeyZ);
    input->Poll();
    EXPECT_TRUE(input->IsActionDown(action::kAttack1, 0));
    EXPECT_FALSE(input->IsActionDown(action::kAttack1, 1)) << "player 1 has no bindings";
}

// The action goes up at once, without a poll, and the still-held key cannot bring it back at the
// next one. The name list of a valid player stays non-null and is merely empty.
TEST_F(InputTest, ClearBindingsForgetsKeysAndState) {
    input->BindKey(action::kRun, kRowA, true, 0);
    Press(kKeyA);
    input->Poll();
    input->ClearBindings(0);
    int32_t count = 5;
    const char* const* names = input->GetActionBindings(0, action::kRun, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names[0], nullptr);
    EXPECT_FALSE(input->IsActionDown(action::kRun, 0));
    input->Poll();
    EXPECT_FALSE(input->IsActionDown(action::kRun, 0));
}

}  // namespace
}  // namespace velquin::testing
