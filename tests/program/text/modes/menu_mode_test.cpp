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

// Runs menus frame by frame and compares the plug-in calls logged since the last look with an
// exact list. Frame and TakeMenuLog both empty the log, so an expectation covers only what came
// after the previous one. Closing a menu logs its exit at once, while the menu itself is deleted
// in the next frame; tests therefore take the log right after CloseMode and then run a frame.
// Other tests follow library use counts, placed pictures, copied parameters and the cleared
// background.
TEST_F(MenuModeTest, FunctionsRunInTheirFramesWithTheMenusOwnCopyOfTheParameters) {
    // The first word is a count that includes itself, so {2, 7} carries one parameter, the 7 that
    // the plug-in logs as its tag.
    std::vector<int32_t> params = {2, 7};
    MenuMode* menu = Open(TesterMenu(), "test", params);
    params[1] = 8;  // the opener's block need not outlive the opening
    EXPECT_EQ(Frame(), (Lines{"enter 7", "calc 7"})) << "entered and calculated, not yet drawn";
    // Within a frame drawing comes before entering and calculating, which is why a menu's first
    // frame has no draw line.
    EXPECT_EQ(Frame(), (Lines{"draw 7", "calc 7"}));
    manager_->CloseMode(menu);
    EXPECT_EQ(TakeMenuLog(), (Lines{"exit 7"}));
    EXPECT_EQ(Frame(), Lines{}) << "deleted without another call";
    EXPECT_TRUE(manager_->Modes().empty());
}

TEST_F(MenuModeTest, TheLibraryIsHeldFromBuildToUnloadAndReleasedOnce) {
    // This one use is the fixture's own, taken so that the logs can be read. The menu's use comes
    // on top of it.
    ASSERT_EQ(UsesOf(kMenuTesterLibrary), 1);
    MenuMode* menu = Open(TesterMenu());
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 2);
    Frame();
    manager_->CloseMode(menu);
    EXPECT_EQ(TakeMenuLog(), (Lines{"exit -"}));
    // Unloads by hand before the frame that deletes the menu. If deletion released the library
    // again, the count would fall below the fixture's 1.
    menu->Unload();
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
    EXPECT_EQ(Frame(), Lines{}) << "deleted, unloading nothing again";
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1) << "released once";
}

TEST_F(MenuModeTest, OnlyTheActiveMenuCalculatesButEveryRunningMenuDraws) {
    MenuFile below = TesterMenu();
    // The button covers the whole 320 by 240 screen, so a lower menu that still followed the
    // pointer would log a button line at 30,30.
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
    // Closing alone brings both lines, before any frame runs. The next frame then draws and
    // calculates the lower menu without a second enter.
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
    // With these names empty the menu's own functions log nothing during the frames, and the steps
    // can list button lines alone.
    file.calc.clear();
    file.draw.clear();
    file.enter.clear();
    // The two rectangles overlap from 40,20 up to but not including 50,30. Their left edges, 10
    // and 40, tell them apart in the log.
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
    // The steps form one sequence: which button is hovered carries over, so a step's calls depend
    // on those before it.
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(::testing::Message() << "pointer at " << step.x << "," << step.y);
        EXPECT_EQ(step.x < 0 ? Frame() : PointAt(step.x, step.y), step.calls);
    }
}

TEST_F(MenuModeTest, HelpOpensTheHelpMenuOnTop) {
    Open(TesterMenu(), "test", {2, 1});
    Frame();
    Frame();
    // The test game's "help" menu: it becomes the active mode, and the menu
    // below is drawn but no longer calculated.
    EXPECT_EQ(Frame(kHelpKey), (Lines{"draw 1", "calc 1"}));
    // The lower menu still calculates in the frame that handles the key, although the help menu is
    // on the list and active by its end. Only the next frame drops the calc line.
    ASSERT_EQ(manager_->Modes().size(), 2u);
    GameMode* help = manager_->Modes().back();
    ASSERT_EQ(help->kind, kMenuMode);
    EXPECT_EQ(static_cast<const MenuMode*>(help)->Name(), "help");
    EXPECT_EQ(manager_->ActiveMode(), help);
    EXPECT_EQ(Frame(), (Lines{"draw 1"}));
    EXPECT_EQ(help->state, ModeState::Running);
    manager_->CloseMode(help);
    EXPECT_EQ(TakeMenuLog(), (Lines{"enter 1"})) << "entered again, without an exit";
}

TEST_F(MenuModeTest, AMissingMenuFileClosesTheMenuSilentlyWithoutPluginCalls) {
    os::DebugLogCapture log;
    MenuMode* menu = manager_->OpenMenu("no such menu", nullptr);
    // The menu is already closed when OpenMenu returns, but it stays on the list until the next
    // Update, so the pointer can still be read here.
    EXPECT_EQ(menu->state, ModeState::Closed);
    EXPECT_EQ(manager_->ActiveMode(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
    // The update that removes the last mode still returns true; only the one after it, starting
    // with an empty list, returns false.
    EXPECT_TRUE(manager_->Update());
    EXPECT_TRUE(manager_->Modes().empty());
    EXPECT_FALSE(manager_->Update()) << "no mode is left";
}

struct PlacementCase {
    const char* image;
    int32_t x, y;
    int32_t placedX, placedY;
};

// The test game's "intro.pcx" is 192 by 96, on a back buffer of 320 by 240.
TEST_F(MenuModeTest, PicturesAtNegativeCoordinatesAreCentredAndButtonsMoveWithThem) {
    // A negative coordinate, -3 as well as -1, centres that axis alone: (320 - 192) / 2 = 64
    // across and (240 - 96) / 2 = 72 down.
    const std::vector<PlacementCase> cases = {
        {"intro.pcx", -1, 10, 64, 10},
        {"intro.pcx", 5, -3, 5, 72},
        {"intro.pcx", -1, -1, 64, 72},
        {"no such picture.pcx", -1, -1, -1, -1},  // not centred from a width it lacks
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.image);
        MenuFile file = TesterMenu();
        file.pictures = {{c.x, c.y, c.image, 0}};
        file.buttons = {TesterButton(1, 2, 11, 12), TesterButton(1, 2, 11, 12),
                        TesterButton(1, 2, 11, 12)};
        file.buttons[0].picture = 0;
        file.buttons[2].picture = 1;  // not less than the picture count
        MenuMode* menu = Open(file);
        ASSERT_EQ(menu->Pictures().size(), 1u);
        EXPECT_EQ(menu->Pictures()[0].x, c.placedX);
        EXPECT_EQ(menu->Pictures()[0].y, c.placedY);
        const MenuButton& anchored = menu->Buttons()[0];
        // The button moves by the picture's final position, after centring. In the first case 1,
        // 2, 11, 12 becomes 65, 12, 75, 22; with the missing picture at -1, -1 it becomes 0, 1,
        // 10, 11.
        EXPECT_EQ(
            (std::vector<int32_t>{anchored.left, anchored.top, anchored.right, anchored.bottom}),
            (std::vector<int32_t>{1 + c.placedX, 2 + c.placedY, 11 + c.placedX, 12 + c.placedY}));
        // Button 1 names no picture and button 2 names one past the end, so both keep the
        // coordinates of the file.
        for (size_t loose : {size_t{1}, size_t{2}}) {
            EXPECT_EQ(menu->Buttons()[loose].left, 1);
            EXPECT_EQ(menu->Buttons()[loose].bottom, 12);
        }
        manager_->CloseMode(menu);
        Frame();
    }
}

TEST_F(MenuModeTest, AFunctionServedByAnotherLibraryKeepsThatLibraryWhileTheMenuIsOpen) {
    PluginRegistry& plugins = LoadedPlugins();
    ASSERT_TRUE(plugins.AddPlugin(kMenuTesterOtherLibrary));
    MenuFile file = TesterMenu();
    // MenuTester has no function of this name, so it has to be found in the other loaded library.
    file.enter = "OtherEnter";
    MenuMode* menu = Open(file);
    plugins.ReleasePlugin(kMenuTesterOtherLibrary);  // its loader is done with it
    ASSERT_EQ(UsesOf(kMenuTesterOtherLibrary), 1) << "held by the menu";
    Frame();
    // Read while the menu is still open, because the log belongs to the other library and closing
    // gives up its last use.
    EXPECT_EQ(TakeLog(kMenuTesterOtherLibrary, kMenuTesterOtherLog, kMenuTesterOtherClearLog),
              (Lines{"other enter"}));
    manager_->CloseMode(menu);
    Frame();
    EXPECT_EQ(plugins.FindPlugin(kMenuTesterOtherLibrary), -1) << "given back with the menu";
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
}

struct ParamsCase {
    int32_t count;
    bool kept;
};

TEST_F(MenuModeTest, OnlyParameterBlocksOfOneToSixtyFourWordsAreCopied) {
    std::vector<int32_t> block(kMenuParamsMaxWords, 9);
    const std::vector<ParamsCase> cases = {
        {1, true}, {2, true}, {64, true}, {0, false}, {-1, false}, {65, false}, {1 << 30, false},
    };
    MenuMode* menu = Open(TesterMenu());
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.count);
        // Only the count changes; the block keeps its size. A count such as 1 << 30 claims far
        // more words than exist, so it must be refused before anything is copied.
        block[0] = c.count;
        os::DebugLogCapture log;
        menu->SetParams(block.data());
        // One menu takes all the cases, so a refused block must also drop the one kept before it:
        // after 64 is accepted, 0 has to leave no parameters.
        ASSERT_EQ(menu->Params() != nullptr, c.kept);
        EXPECT_EQ(log.Lines().size(), c.kept ? 0u : 1u);
        if (c.kept) {
            const MenuParams& copy = *menu->Params();
            EXPECT_EQ(copy.count, c.count);
            // The count includes its own word, so a count of 2 copies one word: words[0] is 9 and
            // the rest must read 0.
            const int32_t words = c.count - 1;
            for (int32_t i = 0; i < kMenuParamsMaxWords - 1; ++i) {
                EXPECT_EQ(copy.words[i], i < words ? 9 : 0) << "word " << i + 1;
            }
        }
    }
    menu->SetParams(nullptr);
    EXPECT_EQ(menu->Params(), nullptr);
}

struct BackgroundCase {
    uint8_t red, green, blue;
    bool cleared;
};

TEST_F(MenuModeTest, OnlyABackgroundOtherThanBlackClearsWhatLiesBeneath) {
    // Blue 1 is the smallest step away from black and must already clear. The expected pixel comes
    // from RgbToPixel, so it holds however the surface's format rounds that colour.
    const std::vector<BackgroundCase> cases = {{0, 0, 0, false}, {0, 0, 1, true}, {90, 0, 0, true}};
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int{c.red} << "," << int{c.green} << "," << int{c.blue});
        Surface* back = display_.GetBackBuffer();
        const uint32_t beneath = back->RgbToPixel(200, 200, 200);
        back->Clear(beneath);
        MenuFile file = TesterMenu();
        file.red = c.red;
        file.green = c.green;
        file.blue = c.blue;
        MenuMode* menu = Open(file);
        // Two frames are needed, since a menu is not drawn in its first.
        Frame();
        Frame();
        const uint32_t expected = c.cleared ? back->RgbToPixel(c.red, c.green, c.blue) : beneath;
        // Reads the pixel at column 7 of row 5. The pitch is in bytes and a pixel takes two, so a
        // pitch of 640 would give index 320 * 5 + 7 = 1607.
        EXPECT_EQ(static_cast<const uint16_t*>(back->Lock(1))[back->pitch / 2 * 5 + 7], expected);
        back->Unlock();
        manager_->CloseMode(menu);
        Frame();
    }
}

TEST_F(MenuModeTest, AVersionOneFileNamesNoLibraryNorFunctions) {
    MenuFile file = TesterMenu();
    file.version = 1;
    file.buttons = {TesterButton(0, 0, 100, 100)};
    Open(file);
    // The file still carries the library and function names, but version 1 makes the menu ignore
    // them: the count stays at the fixture's own use.
    EXPECT_EQ(UsesOf(kMenuTesterLibrary), 1);
    Frame();
    EXPECT_EQ(PointAt(5, 5), Lines{});
    EXPECT_EQ(Frame(), Lines{});
}

}  // namespace
}  // namespace velquin::testing
