/*
 * Drives a play mode through the mode manager and checks what its steps do to objects, maps, draw
 * trees, key polling and the shared program state. The tests move a frozen clock with Frame, and
 * the PlayTester plug-in logs the calls its objects get, so an expected log pins both which calls
 * ran and in what order. TakeLog also empties the log, which is why several tests call it once
 * just before the frame they examine. Closing the play mode is followed by one more frame before
 * its destruction is checked.
 */
#include <gtest/gtest.h>

#include "os/input/keyboard.h"
#include "program/main/service_tables.h"
#include "program/platform/input/input_manager.h"
#include "program/text/modes/notice_mode.h"
#include "program/world/animations/image_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

// Handles are handed out from 31 down: the player is made first.
constexpr uint32_t kPlayer = 31;
// The code recorded in key events, while kUpRow is the row the input manager is asked about. Both
// have to name the same key, or the polling tests look at a key that was not tapped.
constexpr uint32_t kUpKey = 0x26;
constexpr int kUpRow = 17;

TEST_F(PlayTest, OpeningMakesThePlayerOnNoMapAndAtMostOnePlayMode) {
    PlayMode* play = manager_->OpenPlayMode();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->kind, kPlayMode);
    EXPECT_EQ(manager_->ActiveMode(), play);
    EXPECT_EQ(Program().playMode, play);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"create 31 player 2"});
    const GameObject* player = Objects(play).Get(kPlayer);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->map, 0u);

    // A second request is refused with null, and the same request through the services adds
    // nothing either: no second mode, no second player in the log.
    EXPECT_EQ(manager_->OpenPlayMode(), nullptr);
    services().OpenPlayMode(0, 0);
    EXPECT_EQ(manager_->Modes().size(), 1u);
    EXPECT_EQ(Program().playMode, play);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PlayTest, IsPlayModeActiveOnlyWhileThePlayModeHasTheAttention) {
    EXPECT_FALSE(services().IsPlayModeActive());
    services().OpenPlayMode(0, 0);
    EXPECT_TRUE(services().IsPlayModeActive());
    auto* menu = new StubMenu(manager_->ModeDisplay());
    manager_->AppendMode(menu, true);
    EXPECT_FALSE(services().IsPlayModeActive());
    // The play mode has the attention again as soon as the menu is closed, without a frame in
    // between.
    manager_->CloseMode(menu);
    EXPECT_TRUE(services().IsPlayModeActive());
}

// Rectangles are registered for all objects before the first calc, both passes going up by handle.
// A posted message reaches its object just before that object's own calc. The map released
// beforehand still takes part in the step: its probe 29 gets rect and calc, and is destroyed at
// the end.
TEST_F(PlayTest, OneStepRunsInTheSpecifiedOrder) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    const uint32_t kept = services().LoadMap(WriteProbeMap("kept", {ProbeEntry({})}).c_str());
    const uint32_t dropped = services().LoadMap(WriteProbeMap("dropped", {ProbeEntry({})}).c_str());
    services().ReleaseMap(dropped);
    // Probe 30 on the kept map, probe 29 on the dropped one.
    services().PostObjectMessage(30, "PING", 0, 7);
    const Rect stale{0, 0, 8, 8};
    // Leftovers that the step has to clear: a rectangle under 500, which is no object's handle
    // here, and a draw command in tree 0.
    Maps(play).GridOf(kept)->AddRect(500, stale, 0);
    CurrentDrawLayers()->Add(0, {DrawCommand{}}, 0, 0);
    TakeLog();

    Frame(34);

    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"rect 29", "rect 30", "rect 31", "calc 29",
                                                   "message 30 PING 7", "calc 30", "calc 31",
                                                   R"(destroy 29 "PROBECLASS" "probe")"}));
    EXPECT_EQ(Maps(play).GridOf(kept)->FindRect(500), nullptr);
    EXPECT_TRUE(CurrentDrawLayers()->Tree(0).IsEmpty());
    EXPECT_EQ(Maps(play).MapOf(dropped), nullptr);
    // Both maps name the same plug-in, so after the dropped map has gone one entry with a count of
    // 1 must remain for the kept map.
    ASSERT_EQ(play->Plugins().Refs().size(), 1u);
    EXPECT_EQ(play->Plugins().Refs().front().useCount, 1);
}

TEST_F(PlayTest, ObjectsRegisterTheirRectanglesOnTheGridOfTheirMap) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    const MapObjectEntry withRect =
        ProbeEntry({IntProperty("Count", 0), TextProperty("Label", "rect")});
    // Both maps are built from the same entry, so the probes' rectangles can only be told apart by
    // grid and handle.
    const uint32_t first = services().LoadMap(WriteProbeMap("first", {withRect}).c_str());
    const uint32_t second = services().LoadMap(WriteProbeMap("second", {withRect}).c_str());
    Frame(34);
    // Probe 30 stands on the first map, probe 29 on the second.
    ASSERT_NE(Maps(play).GridOf(first)->FindRect(30), nullptr);
    const Rect& rect = *Maps(play).GridOf(first)->FindRect(30);
    EXPECT_EQ(rect.left, 240);
    EXPECT_EQ(rect.right, 256);
    EXPECT_EQ(Maps(play).GridOf(first)->FindRect(29), nullptr);
    EXPECT_NE(Maps(play).GridOf(second)->FindRect(29), nullptr);
    EXPECT_NE(services().GetCollisionRect(29, second), nullptr);
}

// The first step is due 34 ms after opening: 33 ms run nothing, one more runs it. A gap of 2000 ms
// is not caught up with many steps. It gives one step, two log lines, and the next is set 66 ms
// ahead: at 202034 the next step time is 202100.
TEST_F(PlayTest, StepsFollowTheClock) {
    OpenPlay();
    TakeLog();
    Frame(33);
    EXPECT_TRUE(TakeLog().empty());
    Frame(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"rect 31", "calc 31"}));
    Frame(2000);
    EXPECT_EQ(TakeLog().size(), 2u);
    EXPECT_EQ(CurrentPlayMode()->Clock().NextStepTime(), os::GetTickCount() + 66);
}

class PlayKeysTest : public PlayInputTest {
  protected:
    // A key pressed and released between two polls reads as down after one
    // poll and as up after two.
    static void TapKey() {
        os::RecordKeyEvent(kUpKey, true);
        os::RecordKeyEvent(kUpKey, false);
    }
};

// 70 ms hold two steps, so a poll in each makes two: the first sees the tapped key down, the
// second sees it released. A single poll for the whole frame would leave it down.
TEST_F(PlayKeysTest, TheActivePlayModePollsInEachStep) {
    OpenPlay();
    TapKey();
    Frame(70);
    EXPECT_FALSE(input_->IsKeyDown(kUpRow, 0));
    EXPECT_TRUE(input_->IsKeyReleased(kUpRow, 0));
}

TEST_F(PlayKeysTest, UnderAMenuThePlayModeStepsWithoutPolling) {
    OpenPlay();
    manager_->AppendMode(new StubMenu(manager_->ModeDisplay()), true);
    // Lets the menu enter without moving the clock, so that the 70 ms below still hold two steps.
    Frame(0);
    TakeLog();
    TapKey();
    Frame(70);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"rect 31", "calc 31", "rect 31", "calc 31"}));
    // The log shows two steps, yet the key still reads as down, which means it was polled once in
    // this frame and not once per step.
    EXPECT_TRUE(input_->IsKeyDown(kUpRow, 0));
}

// The key "v" released while the play mode is active shows the version in
// place of the timed notices shown before; under a menu it shows nothing.
TEST_F(PlayKeysTest, ReleasingVShowsTheVersionInPlaceOfTheOtherNotices) {
    constexpr uint32_t kVKey = 0x56;
    // The texts of the notices still open, in mode order. The cast relies on the kind check before
    // it, and closed notices are skipped so that one on its way out does not count as shown.
    auto timedNotices = [this] {
        std::vector<std::string> texts;
        for (const GameMode* mode : manager_->Modes()) {
            if (mode->kind == kNoticeMode && mode->state != ModeState::Closed) {
                texts.emplace_back(static_cast<const NoticeMode*>(mode)->Text());
            }
        }
        return texts;
    };
    // Runs frames until the notices differ from those before the tap, four at most. Under the menu
    // nothing changes, so all 160 ms pass before the test concludes that the key did nothing.
    auto tapV = [this, &timedNotices] {
        const std::vector<std::string> before = timedNotices();
        os::RecordKeyEvent(kVKey, true);
        os::RecordKeyEvent(kVKey, false);
        // Seen down by one poll and released by the next, and then read by
        // the next frame's Calc.
        for (int frame = 0; frame < 4 && timedNotices() == before; ++frame) {
            Frame(40);
        }
    };
    OpenPlay();
    auto* menu = new StubMenu(manager_->ModeDisplay());
    manager_->AppendMode(menu, true);
    manager_->OpenTimedNotice("Saved.");
    Frame(0);
    tapV();
    EXPECT_EQ(timedNotices(), (std::vector<std::string>{"Saved."}));

    manager_->CloseMode(menu);
    tapV();
    EXPECT_EQ(timedNotices(), (std::vector<std::string>{"Version 2.5"}));
    // The notice does not take the attention from the play mode.
    EXPECT_EQ(manager_->ActiveMode(), CurrentPlayMode());
}

TEST_F(PlayTest, AMapSwitchShowsTheRequestedMapWithItsDrawTrees) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    const uint32_t map = services().LoadMap(WriteProbeMap("switch", {}).c_str());
    // Setting the requested map is enough; the next step makes it the shown one. The command added
    // below goes into the trees in use before the switch and must not turn up in the new map's.
    Program().requestedMap = map;
    CurrentDrawLayers()->Add(0, {DrawCommand{}}, 0, 0);
    Frame(34);
    EXPECT_EQ(Program().shownMap, map);
    EXPECT_EQ(services().GetCurrentMap(), map);
    ASSERT_NE(CurrentDrawLayers(), nullptr);
    EXPECT_EQ(CurrentDrawLayers()->TreeCount(), 5);
    EXPECT_TRUE(CurrentDrawLayers()->Tree(0).IsEmpty());
    EXPECT_EQ(play->Clock().NextStepTime(), os::GetTickCount() + 66);
    // One user is left after the switch, so the change of trees leaves no extra reference behind.
    EXPECT_EQ(DrawLayersUseCount(), 1);
}

TEST_F(PlayTest, DrawLayersAreClearedEveryStepWhateverMapIsRequested) {
    OpenPlay();
    // No map was loaded under 77, so the request cannot be met: the shown map stays 0, and the
    // trees must be cleared all the same.
    Program().requestedMap = 77;
    for (int step = 0; step < 3; ++step) {
        CurrentDrawLayers()->Add(0, {DrawCommand{}}, 0, 0);
        Frame(34);
        EXPECT_TRUE(CurrentDrawLayers()->Tree(0).IsEmpty()) << step;
    }
    EXPECT_EQ(Program().shownMap, 0u);
}

TEST_F(PlayTest, ANewPlayModeStartsFromNoMapCameraOrSpeaker) {
    ProgramState& program = Program();
    // The program state outlives any play mode, so values left by an earlier one would leak into
    // the next. They are planted twice: before opening, which must reset them, and before closing,
    // which must reset the maps and the speaker.
    auto leaveTraces = [&program] {
        program.shownMap = 5;
        program.requestedMap = 6;
        program.cameraX = 100;
        program.cameraY = 200;
        program.speaker = 9;
    };
    leaveTraces();
    PlayMode* play = OpenPlay();
    EXPECT_EQ(program.shownMap, 0u);
    EXPECT_EQ(program.requestedMap, 0u);
    EXPECT_EQ(program.cameraX, 0.0);
    EXPECT_EQ(program.cameraY, 0.0);
    EXPECT_EQ(program.speaker, 0u);

    leaveTraces();
    manager_->CloseMode(play);
    Frame(0);
    EXPECT_EQ(program.playMode, nullptr);
    EXPECT_EQ(program.shownMap, 0u);
    EXPECT_EQ(program.requestedMap, 0u);
    EXPECT_EQ(program.speaker, 0u);
}

TEST_F(PlayTest, DestructionDestroysEveryObjectWhileTheTablesStillExist) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    services().LoadMap(WriteProbeMap("ending", {ProbeEntry({}), ProbeEntry({})}).c_str());
    // An animation whose frame images live in the image table.
    const uint32_t animation = services().CreateAnimation("art\\sparkle\\sparkle.npx");
    ASSERT_NE(animation, 0u);
    // Asking for a frame's image puts entries into the image table, so that the destruction below
    // has live images to deal with.
    EXPECT_NE(services().GetAnimationFrameImage(animation, 0, 1), 0u);
    EXPECT_GT(CurrentWorldTables().images->LiveCount(), 0u);
    EXPECT_GT(CurrentWorldTables().names->LiveCount(), 0u);
    EXPECT_NE(CurrentWorldTables().inventories, nullptr);
    EXPECT_NE(services().CreateInventory(31), 0u);
    TakeLog();
    manager_->CloseMode(play);
    Frame(0);
    // Each Destroy reads its names, then gives them and its queue back through
    // the services: the name table still holds them.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{R"(destroy 29 "PROBECLASS" "probe")",
                                                   R"(destroy 30 "PROBECLASS" "probe")",
                                                   R"(destroy 31 "PLAYERCLASS" "player")"}));
    // All table pointers must be null once the play mode is gone, since a service called later
    // would otherwise reach freed tables.
    const WorldTables& current = CurrentWorldTables();
    EXPECT_EQ(current.objects, nullptr);
    EXPECT_EQ(current.names, nullptr);
    EXPECT_EQ(current.images, nullptr);
    EXPECT_EQ(current.animations, nullptr);
    EXPECT_EQ(current.maps, nullptr);
    EXPECT_EQ(current.queues, nullptr);
    EXPECT_EQ(current.variables, nullptr);
    EXPECT_EQ(current.inventories, nullptr);
    EXPECT_EQ(Program().playTables, nullptr);
    EXPECT_EQ(Program().playPlugins, nullptr);
    EXPECT_EQ(CurrentDrawLayers(), nullptr);
    // The plug-in references of the map are given back; the test's own stays.
    EXPECT_EQ(LoadedPlugins().UseCount(LoadedPlugins().FindPlugin(kPlayTesterLibrary)), 1);
}

// A game folder without the player's library.
TEST_F(PlayTest, ThePlayModeRunsWithoutAPlayerWhenNoPlugInMakesOne) {
    // SetUp has already loaded the player's library. It must be unloaded, and the game directory
    // moved to an empty folder, before the play mode opens, or a player would be made.
    LoadedPlugins().UnloadAll();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("velquin-no-player-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    os::SetGameDirectory(empty.string());
    PlayMode* play = OpenPlay();
    EXPECT_EQ(Objects(play).LiveCount(), 0u);
    Frame(34);
    EXPECT_EQ(Objects(play).LiveCount(), 0u);
    // The play mode is deleted while the empty folder is still the game directory. TearDown
    // deletes all modes again, by then with none left.
    manager_->DeleteAllModes();
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace velquin::testing
