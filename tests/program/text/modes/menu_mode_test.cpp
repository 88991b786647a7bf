// The menu mode run headless through the real mode manager: its plug-in
// functions and button callbacks traced through the MenuTester plug-in's
// log, its pictures placed on the back buffer.
#include "program/text/modes/menu_mode.h"

#include <cstring>

#include "os/system/debug_log.h"
#include "program/platform/surfaces/surface.h"
#include "tests/program/text/modes/menu_fixture.h"

namespace velquin::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(MenuModeTest, FunctionsRunInTheirFramesWithTheMenusOwnCopyOfTheParameters) {
    std::vector<int32_t> params = {2, 7};
    MenuMode* menu = Open(TesterMenu(), "test", params);
    params[1] = 8;  // the opener's block need not outlive the opening
    EXPECT_EQ(Frame(), (Lines{"enter 7", "calc 7"})) << "entered and calculated, not yet drawn";
    EXPECT_EQ(Frame(), (Lines{"draw 7", "calc 7"}));
    manager_->CloseMode(menu);
    EXPECT_EQ(TakeMenuLog(), (Lines{"exit 7"}));
    EXPECT_EQ(Frame(), Lines{}) << "deleted without another call";
    EXPECT_TRUE(manager_->Modes().empty());
}

TEST_F(MenuModeTest, TheLibraryIsHeldFromBuildToUnloadAndReleasedOnce) {
    ASSERT_EQ(UsesOf(kMenuTesterLibrary), 1);
    MenuMode* menu = Open(TesterMenu());
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 2);
    Frame();
    manager_->CloseMode(menu);
    EXPECT_EQ(TakeMenuLog(), (Lines{"exit -"}));
    menu->Unload();
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
    EXPECT_EQ(Frame(), Lines{}) << "deleted, unloading nothing again";
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1) << "released once";
}

TEST_F(MenuModeTest, OnlyTheActiveMenuCalculatesButEveryRunningMenuDraws) {
    MenuFile below = TesterMenu();
    below.buttons.push_back(TesterButton(0, 0, 320, 240));
    Open(below, "below", {2, 1});
    Frame();
    Open(TesterMenu(), "above", {2, 2});
    EXPECT_EQ(Frame(), (Lines{"draw 1", "enter 2", "calc 2"}));
    EXPECT_EQ(PointAt(30, 30), (Lines{"draw 1", "draw 2", "calc 2"}))
        << "the menu below follows neither the pointer nor the frames";
}

TEST_F(MenuModeTest, ClosingTheMenuAboveEntersTheOneBelowAgainWithoutAnExit) {
    Open(TesterMenu(), "below", {2, 1});
    Frame();
    MenuMode* above = Open(TesterMenu(), "above", {2, 2});
    Frame();
    Frame();
    manager_->CloseMode(above);
    EXPECT_EQ(TakeMenuLog(), (Lines{"exit 2", "enter 1"}));
    EXPECT_EQ(manager_->ActiveMode()->kind, kMenuMode);
    EXPECT_EQ(Frame(), (Lines{"draw 1", "calc 1"}));
}

struct PointerStep {
    int32_t x, y;  // -1: the pointer does not move
    Lines calls;
};

TEST_F(MenuModeTest, ButtonsAreEnteredFollowedAndLeftAsThePointerMoves) {
    MenuFile file = TesterMenu();
    file.calc.clear();
    file.draw.clear();
    file.enter.clear();
    file.buttons = {TesterButton(10, 10, 50, 30), TesterButton(40, 20, 80, 40)};
    Open(file);
    Frame();
    const std::vector<PointerStep> steps = {
        {20, 15, {"button enter 10"}},
        {-1, -1, {"button during 10"}},
        {21, 15, {"button during 10"}},
        {45, 25, {"button during 10"}},  // the hovered one keeps the pointer
        {50, 15, {"button exit 10"}},    // right edges lie outside
        {45, 25, {"button enter 10", "button enter 40"}},
        {-1, -1, {"button during 40"}},  // only the later one stays hovered
        {60, 35, {"button during 40"}},
        {20, 15, {"button exit 40", "button enter 10"}},
        {10, 10, {"button during 10"}},  // left and top edges lie inside
        {9, 10, {"button exit 10"}},
    };
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(::testing::Message() << "pointer at " << step.x << "," << step.y);
        EXPECT_EQ(step.x < 0 ? Frame() : PointAt(step.x, step.y), step.calls);
    }
}

TEST_F(MenuModeTest, HelpOpensTheHelpMenuOnTop) {
    Open(TesterMenu(), "test", {2, 1});
    Frame();
    Frame();
    // Without a "help" file the help menu closes at once, and this menu,
    // active again, is entered anew before its Calc goes on.
    EXPECT_EQ(Frame(kHelpKey), (Lines{"draw 1", "enter 1", "calc 1"}));
    ASSERT_EQ(manager_->Modes().size(), 2u);
    const GameMode* help = manager_->Modes().back();
    ASSERT_EQ(help->kind, kMenuMode);
    EXPECT_EQ(static_cast<const MenuMode*>(help)->Name(), "help");
    EXPECT_EQ(help->state, ModeState::Closed);
    EXPECT_EQ(manager_->ActiveMode(), manager_->Modes().front());
}

TEST_F(MenuModeTest, AMissingMenuFileClosesTheMenuSilentlyWithoutPluginCalls) {
    os::DebugLogCapture log;
    MenuMode* menu = manager_->OpenMenu("no such menu", nullptr);
    EXPECT_EQ(menu->state, ModeState::Closed);
    EXPECT_EQ(manager_->ActiveMode(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
    EXPECT_TRUE(manager_->Update());
    EXPECT_TRUE(manager_->Modes().empty());
    EXPECT_FALSE(manager_->Update()) << "no mode is left";
}

}  // namespace
}  // namespace velquin::testing
