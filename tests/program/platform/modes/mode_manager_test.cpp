/*
 * Checks how the mode manager runs its stack of modes from frame to frame. Recording modes write
 * each call to a shared log, and the tests compare that log with the expected order after every
 * Update() or CloseMode(). A new mode is entered and calculated first and drawn from the following
 * frame on; a closed one leaves at once but is deleted during the next Update(). Other tests cover
 * which mode becomes active, when the screen is presented, and how modes and users keep the
 * manager alive.
 */
#include "program/platform/modes/mode_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "os/input/keyboard.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/input/key_table.h"
#include "program/text/modes/menu_mode.h"
#include "tests/program/platform/modes/recording_mode.h"

namespace velquin {
namespace {

using testing::RecordingMode;
using Log = std::vector<std::string>;

// A display that counts its presents.
class CountingDisplay : public RawDisplay {
  public:
    // No window is needed: a small 16-bit back buffer is enough, and Present() just counts.
    CountingDisplay() : RawDisplay(nullptr, 1) { SetMode(8, 8, 16, false); }
    void Present(int) override { ++presents; }
    int presents = 0;
};

class ModeManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { manager_ = AcquireModeManager(&screen_, nullptr); }
    // Modes hold the manager, so they must be deleted before the last release. The count of 0 then
    // shows that no mode or test kept a hold.
    void TearDown() override {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        EXPECT_EQ(ModeManagerUseCount(), 0);
    }

    // The manager owns the mode from here on and deletes it. The returned pointer is valid until
    // the Update() that follows its CloseMode().
    RecordingMode* Open(const std::string& name, bool makeActive = true, int32_t kind = 0) {
        auto* mode = new RecordingMode(manager_->ModeDisplay(), name, log_, kind);
        manager_->AppendMode(mode, makeActive);
        return mode;
    }

    // Taking the log also empties it, so each comparison covers just the calls since the last one.
    Log TakeLog() { return std::exchange(log_, {}); }

    CountingDisplay screen_;
    ModeManager* manager_ = nullptr;
    Log log_;
};

TEST_F(ModeManagerTest, EmptyListEndsTheFrameAtOnce) {
    EXPECT_FALSE(manager_->Update());
    EXPECT_EQ(screen_.presents, 0);
}

// The first frame draws nothing, because neither mode has been entered yet. In the second, drawing
// runs A then B, so newer modes cover older ones, and calculation runs B then A.
TEST_F(ModeManagerTest, DrawsOldestFirstThenEntersAndCalcsNewestFirst) {
    Open("A");
    Open("B");
    ASSERT_TRUE(manager_->Update());
    EXPECT_EQ(TakeLog(), (Log{"B:Enter", "B:Calc", "A:Enter", "A:Calc"}));
    ASSERT_TRUE(manager_->Update());
    EXPECT_EQ(TakeLog(), (Log{"A:Draw", "B:Draw", "B:Calc", "A:Calc"}));
}

// C joins the list while Update() is walking it. It is left out of that frame, entered and
// calculated in the second, and drawn for the first time in the third.
TEST_F(ModeManagerTest, ModeOpenedDuringCalcWaitsForTheNextFrame) {
    RecordingMode* a = Open("A");
    a->onCalc = [&] {
        a->onCalc = nullptr;
        Open("C");
    };
    manager_->Update();
    EXPECT_EQ(TakeLog(), (Log{"A:Enter", "A:Calc"}));
    manager_->Update();
    EXPECT_EQ(TakeLog(), (Log{"A:Draw", "C:Enter", "C:Calc", "A:Calc"}));
    manager_->Update();
    EXPECT_EQ(TakeLog(), (Log{"A:Draw", "C:Draw", "C:Calc", "A:Calc"}));
}

// Exit is logged inside CloseMode(), deletion when the next draw pass reaches the mode: B and C go
// between the drawing of A and D. Two neighbours are closed to show that removing one does not
// skip the next.
TEST_F(ModeManagerTest, ClosedModesAreDeletedAtTheNextFrameAndNeverDrawnAgain) {
    Open("A");
    RecordingMode* b = Open("B");
    RecordingMode* c = Open("C");
    Open("D");
    manager_->Update();
    TakeLog();
    manager_->CloseMode(b);
    manager_->CloseMode(c);
    EXPECT_EQ(TakeLog(), (Log{"B:Exit", "C:Exit"}));
    manager_->Update();
    EXPECT_EQ(TakeLog(), (Log{"A:Draw", "B:Delete", "C:Delete", "D:Draw", "D:Calc", "A:Calc"}));
    EXPECT_EQ(manager_->Modes().size(), 2u);
}

// The frame that deletes the last modes still returns true; only the one that starts with an empty
// list returns false.
TEST_F(ModeManagerTest, LastModeClosingEndsTheProgramOneFrameLater) {
    RecordingMode* a = Open("A");
    RecordingMode* b = Open("B");
    manager_->Update();
    manager_->CloseMode(a);
    manager_->CloseMode(b);
    TakeLog();
    EXPECT_TRUE(manager_->Update());
    EXPECT_EQ(TakeLog(), (Log{"A:Delete", "B:Delete"}));
    EXPECT_FALSE(manager_->Update());
}

// The newest remaining mode becomes active, and both remaining modes are entered again so that
// they redraw what the choice box covered.
TEST_F(ModeManagerTest, ClosingTheActiveModeReentersTheOthersOldestFirst) {
    RecordingMode* play = Open("Play", true, kPlayMode);
    RecordingMode* menu = Open("Menu", true, kMenuMode);
    RecordingMode* choice = Open("Choice", true, kChoiceBox);
    manager_->Update();
    TakeLog();
    // Zeroing the counters first proves that the value 3 comes from closing the box and not from
    // the earlier frame.
    play->redrawCount = menu->redrawCount = 0;
    manager_->CloseMode(choice);
    EXPECT_EQ(TakeLog(), (Log{"Choice:Exit", "Play:Enter", "Menu:Enter"}));
    EXPECT_EQ(play->redrawCount, 3);
    EXPECT_EQ(menu->redrawCount, 3);
    EXPECT_EQ(manager_->ActiveMode(), menu);
}

// B was opened last and stays active, so closing A gives it no reason to be entered again.
TEST_F(ModeManagerTest, ClosingAnInactiveModeReentersNothing) {
    RecordingMode* a = Open("A");
    Open("B");
    manager_->Update();
    TakeLog();
    manager_->CloseMode(a);
    EXPECT_EQ(TakeLog(), (Log{"A:Exit"}));
}

// A notice left on its own is not made active either, so the manager ends up with no active mode.
TEST_F(ModeManagerTest, NoticesAreNotReentered) {
    Open("Notice", false, kNoticeMode);
    RecordingMode* menu = Open("Menu", true, kMenuMode);
    manager_->Update();
    TakeLog();
    manager_->CloseMode(menu);
    EXPECT_EQ(TakeLog(), (Log{"Menu:Exit"}));
    EXPECT_EQ(manager_->ActiveMode(), nullptr);
}

// Polling happens inside Update(), through the manager set in Program(). Newer modes calculate
// first, so the top mode closes on the key and the mode below asks about the same action in the
// same frame, where it must read as down but not triggered.
TEST_F(ModeManagerTest, TheKeyThatClosesAModeCountsAsHeldInTheModeThatBecomesActive) {
    constexpr uint32_t kSpaceKey = 0x20;
    os::ResetKeyState();
    InputManager input;
    input.BindKey(action::kAttack1, KeyIndexFromName("space"), true, 0);
    Program().inputManager = &input;
    RecordingMode* below = Open("Below");
    RecordingMode* top = Open("Top");
    manager_->Update();
    top->onCalc = [&] {
        if (input.IsActionTriggered(action::kAttack1, 0)) {
            manager_->CloseMode(top);
        }
    };
    bool belowTriggered = false;
    below->onCalc = [&] { belowTriggered |= input.IsActionTriggered(action::kAttack1, 0); };

    os::RecordKeyEvent(kSpaceKey, true);
    manager_->Update();
    EXPECT_EQ(top->state, ModeState::Closed);
    EXPECT_EQ(manager_->ActiveMode(), below);
    EXPECT_TRUE(input.IsActionDown(action::kAttack1, 0));
    EXPECT_FALSE(belowTriggered) << "the press that closed the top mode is no new press below";

    // The release needs an Update() of its own; otherwise the next press would continue the old
    // hold and trigger nothing.
    os::RecordKeyEvent(kSpaceKey, false);
    manager_->Update();
    os::RecordKeyEvent(kSpaceKey, true);
    manager_->Update();
    EXPECT_TRUE(belowTriggered) << "a later press reaches the mode below";
    // The program state points at a local object, so it has to be cleared before this function
    // returns.
    Program().inputManager = nullptr;
    os::ResetKeyState();
}

TEST_F(ModeManagerTest, CloseModeWithNullIsIgnored) {
    Open("A");
    manager_->CloseMode(nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

// The first frame enters the mode and the second draws it without marking anything, so neither is
// presented. Once drawing sets the dirty flag, that frame is presented and the flag is cleared.
TEST_F(ModeManagerTest, PresentsOnlyFramesThatSomeModeDrew) {
    RecordingMode* a = Open("A");
    manager_->Update();
    manager_->Update();
    EXPECT_EQ(screen_.presents, 0);
    a->drawMarksDirty = true;
    manager_->Update();
    EXPECT_EQ(screen_.presents, 1);
    EXPECT_FALSE(manager_->dirty);
}

TEST_F(ModeManagerTest, CopiesTheBackDisplayOntoTheScreenBeforePresenting) {
    // A second manager cannot be had, so build one directly for this check.
    RawDisplay back(nullptr, 1);
    back.SetMode(8, 8, 16, false);
    back.GetBackBuffer()->Clear(0x1234);
    // The screen starts at 0, so finding 0x1234 in it afterwards proves the copy. Index 63 is the
    // last of the 8 by 8 pixels.
    screen_.GetBackBuffer()->Clear(0);
    ModeManager local(&screen_, &back);
    local.AppendMode(new RecordingMode(local.ModeDisplay(), "A", log_), true);
    // The mode draws nothing here, so the flag is set by hand to make the manager copy and
    // present.
    local.dirty = true;
    local.Update();
    auto* pixels = static_cast<uint16_t*>(screen_.GetBackBuffer()->Lock(1));
    EXPECT_EQ(pixels[0], 0x1234);
    EXPECT_EQ(pixels[63], 0x1234);
    EXPECT_EQ(screen_.presents, 1);
    EXPECT_EQ(local.ModeDisplay(), &back);
}

// The longer name is opened first, so a search by prefix would return it for "menu". Case counts
// too, and a partial name finds nothing.
TEST_F(ModeManagerTest, FindMenuMatchesTheNameExactly) {
    MenuMode* menu512 = manager_->OpenMenu("menu512", nullptr);
    MenuMode* menu = manager_->OpenMenu("menu", nullptr);
    EXPECT_EQ(manager_->FindMenu("menu"), menu);
    EXPECT_EQ(manager_->FindMenu("menu512"), menu512);
    EXPECT_EQ(manager_->FindMenu("Menu"), nullptr);
    EXPECT_EQ(manager_->FindMenu("menu5"), nullptr);
}

// The hold ends with the mode's deletion, so the count is compared after the Update() that follows
// CloseMode().
TEST_F(ModeManagerTest, EachModeHoldsTheManagerWhileItExists) {
    int before = ModeManagerUseCount();
    RecordingMode* a = Open("A");
    EXPECT_EQ(ModeManagerUseCount(), before + 1);
    manager_->CloseMode(a);
    manager_->Update();
    EXPECT_EQ(ModeManagerUseCount(), before);
}

}  // namespace
}  // namespace velquin

namespace velquin {
namespace {

// The manager object outlives its last release: it merely drops its displays, and the next acquire
// returns the same object with new ones. Given a back display, modes draw on that one and not on
// the screen.
TEST(ModeManagerLifetime, AnEmptiedManagerTakesTheDisplaysOfItsNextUser) {
    RawDisplay first(nullptr, 1);
    RawDisplay second(nullptr, 1);
    ModeManager* manager = AcquireModeManager(&first, nullptr);
    ReleaseModeManager();
    EXPECT_EQ(manager->ModeDisplay(), nullptr);
    ModeManager* again = AcquireModeManager(&second, &first);
    EXPECT_EQ(again, manager);
    EXPECT_EQ(again->ModeDisplay(), &first);
    EXPECT_FALSE(again->noBackDisplay);
    ReleaseModeManager();
}

}  // namespace
}  // namespace velquin
