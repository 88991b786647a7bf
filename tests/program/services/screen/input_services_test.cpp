/*
 * Checks the input services of the services table, from key bindings and queries to the mouse and
 * the player count, against simulated key events and a settable clock. The input manager is a
 * program-wide object that starts out absent: some services answer a neutral value without it,
 * while action queries and GetMouseX create it. Tests that need a manager therefore call one of
 * those first and then reach it through Program(). Recorded key events take effect when the
 * manager is polled, so a press and its release each need a Poll of their own.
 */
#include <gtest/gtest.h>

#include "os/video/window.h"
#include "program/core/program_state.h"
#include "program/platform/input/input_actions.h"
#include "program/services/table/program_services.h"
#include "tests/program/platform/input/input_fixture.h"

namespace velquin::testing {
namespace {

class InputServices : public ::testing::Test {
  protected:
    void SetUp() override {
        os::ResetKeyState();
        // Every test relies on starting without a manager, so one left behind by another test is
        // reported here.
        ASSERT_EQ(Program().inputManager, nullptr);
    }
    void TearDown() override {
        if (Program().inputManager != nullptr) {
            ReleaseInputManager();
            // The pointer is cleared along with the release, since the next SetUp requires it to
            // be null.
            Program().inputManager = nullptr;
        }
        os::ResetKeyState();
    }

    const EngineServices& services = GetEngineServices();
};

TEST_F(InputServices, WithoutManagerTheQueriesAnswerNullAndMakeNone) {
    int32_t row = 9;
    // Without a manager the answer is -1, which differs from the 0 given for a binding that a
    // manager refuses.
    EXPECT_EQ(services.BindKey(action::kRun, 1, 1, 0), -1);
    EXPECT_FALSE(services.IsKeyDown(1, 0));
    EXPECT_FALSE(services.WasKeyReleased(1, 0));
    EXPECT_FALSE(services.IsLeftMouseDown());
    EXPECT_FALSE(services.WasRightMouseReleased());
    EXPECT_EQ(services.GetLastKey(&row, 0), nullptr);
    // The row is left alone when there is no manager. With one, a cleared last key sets it to 0.
    EXPECT_EQ(row, 9);
    EXPECT_FALSE(services.WasActionReleased(0, 0));
    EXPECT_FALSE(services.LoadKeyBindings("config\\input0.cfg", 0));
    EXPECT_FALSE(services.SaveKeyBindings("config\\input0.cfg", 0));
    services.SetPlayerCount(1);
    services.ClearLastKeys(0);
    EXPECT_EQ(services.GetPlayerCount(), 0);
    EXPECT_EQ(Program().inputManager, nullptr);
}

TEST_F(InputServices, KeyNamesNeedNoManager) {
    EXPECT_EQ(services.FindKeyCode("mouse1"), 0x50001);
    EXPECT_EQ(services.FindKeyIndex("mouse1"), kLeftMouseRow);
    EXPECT_EQ(services.FindKeyIndex("no such key"), 0);
    EXPECT_EQ(services.FindKeyCode(nullptr), 0);
    EXPECT_EQ(Program().inputManager, nullptr);
}

TEST_F(InputServices, ActionQueriesMakeTheManager) {
    EXPECT_FALSE(services.IsActionTriggered(action::kAttack1, 0));
    ASSERT_NE(Program().inputManager, nullptr);
    int32_t count = 4;
    const char* const* names = services.GetActionBindings(0, action::kAttack1, &count);
    // An action without bindings still gives a list that is not null; the count of 0, replacing
    // the 4, is what says it is empty.
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(services.GetPlayerCount(), 2);
}

TEST_F(InputServices, SetMousePosHoldsUntilAMoveResetsIt) {
    EXPECT_EQ(services.GetMouseX(), 0);
    services.SetMousePos(100, 50);
    EXPECT_EQ(services.GetMouseX(), 100);
    EXPECT_EQ(services.GetMouseY(), 50);
    Program().inputManager->SetScreenSizeSource([] { return ScreenSize{640, 480}; });
    // The position is packed with x = 30 in the low word and y = 10 in the high word. x goes on
    // from the set 100 to 130, while y becomes 10 and not 60.
    Program().inputManager->HandleWindowMessage({os::MessageKind::MouseMove, 0, 30 | 10 << 16});
    EXPECT_EQ(services.GetMouseX(), 130);
    EXPECT_EQ(services.GetMouseY(), 10) << "y near the top edge";
}

TEST_F(InputServices, SetPlayerCountTakesZeroToThree) {
    // Called only to bring the manager into being, as SetPlayerCount does not do so.
    services.GetMouseX();
    // Each pair is the count asked for and the count then in force. A value outside 0 to 3 keeps
    // the previous one, so the order matters: 7 leaves 0 because 0 was set just before.
    const std::pair<int32_t, int32_t> cases[] = {{3, 3}, {4, 3}, {-1, 3}, {0, 0}, {7, 0}, {1, 1}};
    for (auto [asked, kept] : cases) {
        services.SetPlayerCount(asked);
        EXPECT_EQ(services.GetPlayerCount(), kept) << asked;
    }
}

TEST_F(InputServices, KeysActionsAndTheMouseReachThePlugIn) {
    services.GetMouseX();
    EXPECT_EQ(services.BindKey(action::kAttack1, kRowA, 0x100, 0), 3) << "only the low byte counts";
    EXPECT_EQ(services.BindKey(action::kAttack1, kRowZ, 0x01, 0), 3);
    // These three calls are each refused with 0 for one bad argument: the action, the key row one
    // past the last, and the final argument.
    EXPECT_EQ(services.BindKey(19, kRowZ, 1, 0), 0);
    EXPECT_EQ(services.BindKey(0, kKeyCount, 1, 0), 0);
    EXPECT_EQ(services.BindKey(0, kRowZ, 1, 2), 0);
    int32_t count = 0;
    const char* const* names = services.GetActionBindings(0, action::kAttack1, &count);
    // The key bound second is listed first.
    EXPECT_STREQ(names[0], "z");
    EXPECT_STREQ(names[1], "a");

    os::SetTickCount(300000);
    os::RecordKeyEvent(kKeyA, true);
    // Recorded after the A key, so the left button is the last key reported below.
    os::RecordKeyEvent(kLeftButtonKey, true);
    Program().inputManager->Poll();
    os::RecordKeyEvent(kKeyA, false);
    os::RecordKeyEvent(kLeftButtonKey, false);
    Program().inputManager->Poll();
    EXPECT_TRUE(services.WasActionReleased(action::kAttack1, 0));
    EXPECT_FALSE(services.IsActionDown(action::kAttack1, 0));
    EXPECT_TRUE(services.WasKeyReleased(kRowA, 1));
    EXPECT_TRUE(services.WasLeftMouseReleased());
    EXPECT_FALSE(services.IsLeftMouseDown());
    int32_t row = 0;
    EXPECT_STREQ(services.GetLastKey(&row, 1), "mouse1");
    EXPECT_EQ(row, kLeftMouseRow);

    services.ClearLastKeys(0);
    // Clearing with 0 empties the last key for both 0 and 1.
    EXPECT_EQ(services.GetLastKey(&row, 0), nullptr);
    EXPECT_EQ(services.GetLastKey(&row, 1), nullptr);
    EXPECT_EQ(row, 0);
}

TEST_F(InputServices, HeldTimeAndRightButton) {
    services.GetMouseX();
    // With the clock frozen only AdvanceClock moves it, so the held time is exactly 1234.
    os::FreezeClock(true);
    os::SetTickCount(400000);
    services.BindKey(action::kRun, KeyIndexFromName("mouse2"), 1, 0);
    os::RecordKeyEvent(0x02, true);
    Program().inputManager->Poll();
    os::AdvanceClock(1234);
    EXPECT_EQ(services.GetActionHeldTime(action::kRun, 0), 1234);
    EXPECT_TRUE(services.IsActionTriggered(action::kRun, 0));
    EXPECT_TRUE(services.IsRightMouseDown());
    EXPECT_EQ(services.GetActionHeldTime(action::kRun, 4), 0);
    // The clock is shared and TearDown does not restart it, so the test has to.
    os::FreezeClock(false);
}

}  // namespace
}  // namespace velquin::testing
