// Joysticks through SDL's virtual joysticks: the devices the input manager
// opens at construction, read at every poll.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "program/platform/input/input_actions.h"
#include "tests/program/platform/input/input_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kSticks = 2;

class VirtualJoysticks : public InputTest {
  protected:
    // The sticks must be attached before InputTest::SetUp(), because that call constructs the
    // manager and a stick attached later would miss its opening pass.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // An attached device would take the low indices, and the tests rely on stick i being
        // device i.
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "real joysticks are attached";
        }
        for (int i = 0; i < kSticks; ++i) {
            // Each stick gets two axes, 32 buttons and no hats, which covers joy0 to joy31 and the
            // four directions read from axes 0 and 1.
            int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 0);
            ASSERT_EQ(index, i) << SDL_GetError();
            sticks_[i] = SDL_JoystickOpen(index);
            ASSERT_NE(sticks_[i], nullptr) << SDL_GetError();
        }
        InputTest::SetUp();
        ASSERT_EQ(joystickCount(), kSticks);
    }
    // The manager goes first, while the devices it opened still exist. Sticks are then detached
    // from the highest index down, because SDL renumbers the devices after a removed one:
    // detaching 0 first would turn stick 1 into device 0.
    void TearDown() override {
        InputTest::TearDown();
        for (int i = kSticks - 1; i >= 0; --i) {
            // An entry is null when set-up stopped before opening it or when a test has already
            // closed and detached it.
            if (sticks_[i] != nullptr) {
                SDL_JoystickClose(sticks_[i]);
                SDL_JoystickDetachVirtual(i);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    int joystickCount() const { return SDL_NumJoysticks(); }
    // SDL applies virtual button and axis values at its next joystick update, so a test must call
    // Poll() before it asks about them.
    void Button(int stick, int button, bool down) {
        SDL_JoystickSetVirtualButton(sticks_[stick], button, down ? 1 : 0);
    }
    void Axes(int stick, int16_t x, int16_t y) {
        SDL_JoystickSetVirtualAxis(sticks_[stick], 0, x);
        SDL_JoystickSetVirtualAxis(sticks_[stick], 1, y);
    }

    std::array<SDL_Joystick*, kSticks> sticks_{};
};

// Both players bind the same row, so only the player index decides which stick is read: player 0
// reads stick 0 and player 1 reads stick 1.
TEST_F(VirtualJoysticks, PlayerByteSelectsTheJoystick) {
    const int joy3 = KeyIndexFromName("joy3");
    input->BindKey(action::kAttack1, joy3, true, 0);
    input->BindKey(action::kAttack1, joy3, true, 1);
    Button(0, 3, true);
    input->Poll();
    EXPECT_TRUE(input->IsActionTriggered(action::kAttack1, 0));
    EXPECT_FALSE(input->IsActionDown(action::kAttack1, 1)) << "player 1 reads the second joystick";
    EXPECT_FALSE(input->IsKeyDown(joy3, 0)) << "key rows carry no player byte";

    Button(0, 3, false);
    Button(1, 3, true);
    input->Poll();
    EXPECT_FALSE(input->IsActionDown(action::kAttack1, 0));
    EXPECT_TRUE(input->IsActionTriggered(action::kAttack1, 1));
    // The player byte of a joystick code counts from one: 2 names the second stick, whose button 3
    // is down, while 3 names a third stick that is not attached.
    EXPECT_TRUE(input->IsKeyCodeDown(MakeKeyCode(3, kJoystickSource, 2)));
    EXPECT_FALSE(input->IsKeyCodeDown(MakeKeyCode(3, kJoystickSource, 3)));
}

// Full travel is 32767; X has a dead zone of half the travel, Y none, and a
// direction needs three quarters of the remaining range.
struct AxisCase {
    const char* name;
    int16_t x;
    int16_t y;
    bool left;
    bool right;
    bool up;
    bool down;
};

class JoystickAxes : public VirtualJoysticks, public ::testing::WithParamInterface<AxisCase> {};

// The four directions are bound for player 0 and all are checked in every case, so a direction
// that fires wrongly fails the test as surely as one that stays silent.
TEST_P(JoystickAxes, DirectionsFollowTheAxes) {
    const AxisCase& c = GetParam();
    const int directions[] = {action::kMoveLeft, action::kMoveRight, action::kMoveUp,
                              action::kMoveDown};
    // This array runs parallel to directions: the name at index i is bound to the action at index
    // i.
    const char* names[] = {"joyleft", "joyright", "joyup", "joydown"};
    for (int i = 0; i < 4; ++i) {
        input->BindKey(directions[i], KeyIndexFromName(names[i]), true, 0);
    }
    Axes(0, c.x, c.y);
    input->Poll();
    EXPECT_EQ(input->IsActionDown(action::kMoveLeft, 0), c.left);
    EXPECT_EQ(input->IsActionDown(action::kMoveRight, 0), c.right);
    EXPECT_EQ(input->IsActionDown(action::kMoveUp, 0), c.up);
    EXPECT_EQ(input->IsActionDown(action::kMoveDown, 0), c.down);
}

// The cases straddle both thresholds. X starts counting at about 16384 and needs three quarters of
// the 16383 left, so it turns near 28671: 28800 passes and 28600 does not. Y needs three quarters
// of 32767, about 24575: 24700 passes and 24500 does not.
INSTANTIATE_TEST_SUITE_P(
    Axes, JoystickAxes,
    ::testing::Values(AxisCase{"Centre", 0, 0, false, false, false, false},
                      AxisCase{"FullLeft", -32768, 0, true, false, false, false},
                      AxisCase{"FullRightAndDown", 32767, 32767, false, true, false, true},
                      // 82% of the travel: inside X's dead-zone-stretched range, past Y's.
                      AxisCase{"PartlyLeftAndUp", -27000, -27000, false, false, true, false},
                      AxisCase{"PartlyRightAndDown", 27000, 27000, false, false, false, true},
                      // Y turns at 75% of the travel, X at 87.5%.
                      AxisCase{"JustPastY", 0, -24700, false, false, true, false},
                      AxisCase{"JustShortOfY", 0, 24500, false, false, false, false},
                      AxisCase{"JustPastX", 28800, 0, false, true, false, false},
                      AxisCase{"JustShortOfX", -28600, 0, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With one player, both sticks report into player 0's last key. Button rows start at 97, so joy2
// is row 97 + 2 = 99.
TEST_F(VirtualJoysticks, LastJoystickKeyBecomesPlayerZerosLastKey) {
    input->SetPlayerCount(1);
    Button(0, 5, true);
    Button(1, 2, true);
    input->Poll();
    int32_t row = 0;
    EXPECT_STREQ(input->GetLastKey(0, &row), "joy2") << "the later joystick's report wins";
    EXPECT_EQ(row, 99);

    Button(1, 2, false);
    // Button 5 of this stick is still held, so the answer shows the direction overwriting the
    // button within one stick's report.
    Axes(0, -32768, 0);
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, &row), "joyleft") << "a direction beats a button";

    Axes(0, -32768, 32767);
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, &row), "joydown") << "Y is looked at last";
    EXPECT_EQ(row, 130);

    Button(0, 5, false);
    Axes(0, 0, 0);
    // The last key outlives the input that set it, so it has to be cleared by hand before the poll
    // can show that an idle stick reports nothing.
    input->ClearLastKey(0);
    input->Poll();
    EXPECT_EQ(input->GetLastKey(0, &row), nullptr);
}

// The first poll makes A a key that was down before. In the second, the stick reports joy0 first
// and the key scan then replaces it with "a".
TEST_F(VirtualJoysticks, KeyHeldAtThePreviousPollOutranksTheJoystickForOnePlayer) {
    input->SetPlayerCount(1);
    os::RecordKeyEvent(kKeyA, true);
    input->Poll();
    Button(0, 0, true);
    input->Poll();
    EXPECT_STREQ(input->GetLastKey(0, nullptr), "a") << "the key scan comes after the joystick";
    os::ResetKeyState();
}

TEST_F(VirtualJoysticks, DetachedJoystickKeepsItsLastState) {
    input->BindKey(action::kRun, KeyIndexFromName("joy1"), true, 1);
    Button(1, 1, true);
    input->Poll();
    ASSERT_TRUE(input->IsActionDown(action::kRun, 1));
    SDL_JoystickClose(sticks_[1]);
    // Clearing the entry keeps TearDown() from closing and detaching this stick a second time.
    sticks_[1] = nullptr;
    SDL_JoystickDetachVirtual(1);
    // The manager polls a stick that is gone; the button pressed before the detach still reads as
    // down instead of being released.
    input->Poll();
    EXPECT_TRUE(input->IsActionDown(action::kRun, 1));
}

}  // namespace
}  // namespace velquin::testing
