/*
 * Tests how key bindings travel between text files, an InputManager and the actions a player
 * triggers. A test usually writes text into a temporary game directory, loads it for a player and
 * compares the key names the manager then reports; saving is checked by reading the raw file back.
 * Two case tables separate files that load with some words or bindings skipped from damaged files,
 * which are refused whole and leave the earlier bindings alone. The settings variables must exist
 * before a file is loaded, because action names are looked up there, so the fixture creates them
 * ahead of the manager and deletes them after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "program/platform/input/input_actions.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/platform/input/input_fixture.h"

namespace velquin::testing {
namespace {

using namespace std::string_literals;

// Names the same file that Load writes as config/input0.cfg, but with a backslash, so each load
// also relies on the path being translated.
constexpr const char* kPath = "config\\input0.cfg";

class BindingsFile : public TempGameDir {
  protected:
    void SetUp() override {
        TempGameDir::SetUp();
        // Key state is global, so a key recorded by an earlier test would otherwise still count as
        // down.
        os::ResetKeyState();
        // Bindings name their actions through the settings variables.
        CreateServiceTables();
        input = std::make_unique<InputManager>();
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager goes while the service tables still exist.
        input.reset();
        DeleteServiceTables();
        TempGameDir::TearDown();
    }

    // Reads straight from the disk instead of through the game's file layer, so the comparison
    // sees the exact bytes. A missing file gives an empty string.
    std::string ReadBack(const std::string& relative) const {
        std::ifstream file(root_ / relative, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The player's key names for the action, "-" for an empty slot.
    std::vector<std::string> Bound(int action, int player = 0) const {
        // The count can include slots without a key. A null name becomes "-", as a std::string
        // cannot be built from a null pointer: a key bound by BindKey to the first slot alone
        // reads as {"z", "-"}.
        int32_t count = 0;
        const char* const* names = input->GetActionBindings(player, action, &count);
        std::vector<std::string> result;
        for (int slot = 0; slot < count; ++slot) {
            result.push_back(names[slot] != nullptr ? names[slot] : "-");
        }
        return result;
    }

    // The file is input0.cfg whichever player is given; the player only selects whose bindings are
    // filled.
    bool Load(const std::string& text, int player = 0) {
        WriteFile("config/input0.cfg", text);
        return input->LoadBindings(kPath, player);
    }

    std::unique_ptr<InputManager> input;
};

using Names = std::vector<std::string>;

TEST_F(BindingsFile, ThreeLinesForOneActionFillItsSlotsAndSaveBack) {
    ASSERT_TRUE(
        Load("bind space ATTACK1\nbind enter ATTACK1\nbind joy0 ATTACK1\n"
             "bind up MOVEUP\n"));
    EXPECT_EQ(Bound(action::kAttack1), (Names{"space", "enter", "joy0"}));
    EXPECT_EQ(Bound(action::kMoveUp), (Names{"up"}));

    ASSERT_TRUE(input->SaveBindings("config\\saved.cfg", 0));
    // Saving groups the lines by action, not by the order of loading: MOVEUP was last in the text
    // and comes first here. Within ATTACK1 the slot order is kept.
    EXPECT_EQ(ReadBack("config/saved.cfg"),
              "BIND\tup\tMOVEUP\n"
              "BIND\tspace\tATTACK1\nBIND\tenter\tATTACK1\nBIND\tjoy0\tATTACK1\n");

    InputManager other;
    // The other spelling of the path must find the file just saved, and a second manager shows
    // that the file alone carries the bindings.
    ASSERT_TRUE(other.LoadBindings("CONFIG\\Saved.cfg", 0));
    for (int action = 0; action < kActionCount; ++action) {
        int32_t a = 0;
        int32_t b = 0;
        const char* const* mine = input->GetActionBindings(0, action, &a);
        const char* const* theirs = other.GetActionBindings(0, action, &b);
        ASSERT_EQ(a, b) << ActionName(action);
        for (int slot = 0; slot < a; ++slot) {
            EXPECT_STREQ(mine[slot], theirs[slot]);
        }
    }
}

// One file text and the key names that a single action must hold after loading it. An empty list
// means that nothing was bound.
struct LoadCase {
    const char* name;
    const char* text;
    int action;
    Names bound;
};

class BindingsLines : public BindingsFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BindingsLines, LoadsAsWritten) {
    const LoadCase& c = GetParam();
    // Skipped words and bindings are no failure, so the load must succeed in every case.
    ASSERT_TRUE(Load(c.text));
    EXPECT_EQ(Bound(c.action), c.bound);
}

// The reader works on words, not lines, so one binding may span two lines. The word "bind" matches
// in any case and key names are lower-cased, but action names must match exactly. A semicolon
// hides the rest of its line: in "bind b PAUSE ;bind c PAUSE" only b is bound. An action has three
// slots, so of a, b, c and d the last is dropped. Keys called none or unknown use up no slot.
INSTANTIATE_TEST_SUITE_P(
    Lines, BindingsLines,
    ::testing::Values(
        LoadCase{
            "AnyCaseOfBind", "BIND a RUN\nBind b RUN\nbInD c RUN\n", action::kRun, {"a", "b", "c"}},
        LoadCase{"KeyNamesAreLowerCased",
                 "bind ESCAPE ESCAPE\nbind Joy3 ESCAPE",
                 action::kEscape,
                 {"escape", "joy3"}},
        LoadCase{
            "ActionNamesKeepTheirCase", "bind a attack1\nbind b Attack1\n", action::kAttack1, {}},
        LoadCase{"NoneTakesNoSlot", "bind none HELP\nbind f1 HELP\n", action::kHelp, {"f1"}},
        LoadCase{"UnknownKeyTakesNoSlot", "bind nokey HELP\nbind f1 HELP\n", action::kHelp, {"f1"}},
        LoadCase{"UnknownActionIsSkipped", "bind a JUMP\nbind b SAVE\n", action::kSave, {"b"}},
        LoadCase{"CommentSkipsTheRestOfItsLine",
                 "; bind a PAUSE\nbind b PAUSE ;bind c PAUSE\nbind d PAUSE\n",
                 action::kPause,
                 {"b", "d"}},
        LoadCase{"CommentWordEndingItsLineKeepsTheNextLine",
                 ";comment\nbind up MOVEUP\n",
                 action::kMoveUp,
                 {"up"}},
        LoadCase{"CommentMarkEndingALineKeepsTheNextLine",
                 "bind a MOVEDOWN ;\nbind b MOVEDOWN\n;\r\nbind c MOVEDOWN\n",
                 action::kMoveDown,
                 {"a", "b", "c"}},
        LoadCase{"AnyWhiteSpace", "\tbind\r\n  x \t LOAD\r\n", action::kLoad, {"x"}},
        LoadCase{"OtherWordsAreIgnored", "hello world bind q TAB thanks\n", action::kTab, {"q"}},
        LoadCase{"FourthLineIsIgnored",
                 "bind a SOUND\nbind b SOUND\nbind c SOUND\nbind d SOUND\n",
                 action::kSound,
                 {"a", "b", "c"}},
        LoadCase{"KeypadFiveIsTheClearKey", "bind keypad5 MUSIC", action::kMusic, {"keypad5"}},
        LoadCase{"CommentAtTheEnd", "bind a AUTOSAVE ;", action::kAutoSave, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingsFile, ActionNamesAreSettingsVariablesHoldingTheirIndex) {
    VariableTable* settings = SettingsVariables();
    ASSERT_NE(settings, nullptr);
    for (int action = 0; action < kActionCount; ++action) {
        // GetValue returns an untyped pointer, so the kind asked for must agree with the int32_t
        // cast below.
        const void* value = settings->GetValue(ActionName(action), kIntVariable);
        ASSERT_NE(value, nullptr) << ActionName(action);
        EXPECT_EQ(*static_cast<const int32_t*>(value), action);
    }
    // A file names its actions through those variables: any settings
    // variable holding an action's index binds that action.
    settings->AddInt("JUMP", action::kAttack1);
    // kActionCount is one past the last index. NOWHERE is therefore a known variable but no valid
    // action, and its line is skipped while the load still succeeds.
    settings->AddInt("NOWHERE", kActionCount);
    ASSERT_TRUE(Load("bind z JUMP\nbind y NOWHERE\n"));
    EXPECT_EQ(Bound(action::kAttack1), (std::vector<std::string>{"z"}));
}

TEST_F(BindingsFile, LoadedKeysDriveTheActions) {
    ASSERT_TRUE(Load("bind keypad5 MOVEUP\nbind mouse2 ATTACK2\n"));
    os::RecordKeyEvent(0x0C, true);
    os::RecordKeyEvent(0x02, true);
    // The events are recorded first and Poll then carries them over into action states, so the
    // checks have to follow it.
    input->Poll();
    EXPECT_TRUE(input->IsActionDown(action::kMoveUp, 0));
    EXPECT_TRUE(input->IsActionDown(action::kAttack2, 0));
    // ATTACK1 has no key in this file, which shows that a press reaches only the action it is
    // bound to.
    EXPECT_FALSE(input->IsActionDown(action::kAttack1, 0));
    os::ResetKeyState();
}

TEST_F(BindingsFile, LoadReplacesEarlierBindings) {
    input->BindKey(action::kInventory, kRowA, true, 0);
    ASSERT_TRUE(Load("bind i INVENTORY\n"));
    EXPECT_EQ(Bound(action::kInventory), (Names{"i"}));
    // An empty file is valid and clears the bindings, unlike a missing or damaged one, which
    // leaves them.
    ASSERT_TRUE(Load(""));
    EXPECT_EQ(Bound(action::kInventory), Names{});
}

// The text is a std::string and not a char pointer because one case contains a zero byte, where a
// C string would end.
struct DamagedCase {
    const char* name;
    std::string text;
};

class DamagedFiles : public BindingsFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFiles, LeaveTheBindingsAsTheyWere) {
    // Four of the five texts begin with a valid "bind a RUN". A reader that applied bindings as it
    // went would leave a here instead of z, so the whole file has to be read before anything is
    // replaced.
    input->BindKey(action::kRun, kRowZ, true, 0);
    EXPECT_FALSE(Load(GetParam().text));
    EXPECT_EQ(Bound(action::kRun), (Names{"z", "-"}));
}

// A word of 256 characters is already too long, even where it would otherwise be ignored. The two
// last cases end before "bind" has got both its key and its action. The s suffix on the zero byte
// case keeps the text after the zero.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFiles,
    ::testing::Values(DamagedCase{"OverlongWord", "bind a RUN\n" + std::string(256, 'x') + "\n"},
                      DamagedCase{"OverlongKeyName", "bind " + std::string(300, 'k') + " RUN\n"},
                      DamagedCase{"ZeroByte", "bind a RUN\nbi\0nd b RUN\n"s},
                      DamagedCase{"BindWithoutAction", "bind a RUN\nbind b"},
                      DamagedCase{"BindAtTheEnd", "bind a RUN\nbind   \n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingsFile, WordOfTheLongestLengthIsAccepted) {
    // 255 characters is the upper limit; the word means nothing to the reader and is passed over
    // like any other.
    EXPECT_TRUE(Load("bind a RUN\n" + std::string(255, 'x') + "\n"));
    EXPECT_EQ(Bound(action::kRun), (Names{"a"}));
}

TEST_F(BindingsFile, MissingFileLeavesTheBindings) {
    input->BindKey(action::kRun, kRowZ, true, 0);
    EXPECT_FALSE(input->LoadBindings("config\\missing.cfg", 0));
    EXPECT_FALSE(input->LoadBindings(nullptr, 0));
    EXPECT_EQ(Bound(action::kRun), (Names{"z", "-"}));
}

TEST_F(BindingsFile, EachQuietFailureWritesOneLineNamingTheFile) {
    // Byte positions count from 0 at the start of the file. "bind a RUN" and its line end take 11
    // bytes, so the second line starts at 11: the key name qq is at 11 + 5 = 16, the action ATACK1
    // at 11 + 7 = 18 and the zero byte at 11 + 2 = 13. For the unfinished "bind b" the position is
    // the end of the file, 11 + 6 = 17.
    const struct {
        bool exists;
        std::string text;
        const char* line;
    } cases[] = {
        {false, "", "config\\input0.cfg: missing, the bindings stay as they were"},
        {true, "bind a RUN\nbind qq ATTACK1\n",
         "config\\input0.cfg: unknown key name \"qq\" at byte 16, binding skipped"},
        {true, "bind a RUN\nBIND b ATACK1\n",
         "config\\input0.cfg: unknown action \"ATACK1\" at byte 18, binding skipped"},
        {true, "bind a RUN\nbi\0nd b RUN\n"s,
         "config\\input0.cfg: damaged at byte 13, the bindings stay as they were"},
        {true, "bind a RUN\nbind b",
         "config\\input0.cfg: damaged at byte 17, the bindings stay as they were"},
    };
    for (const auto& c : cases) {
        // Clears away the file of the previous case, so that a case marked as not existing really
        // finds none.
        std::filesystem::remove(root_ / "config/input0.cfg");
        if (c.exists) {
            WriteFile("config/input0.cfg", c.text);
        }
        // A new capture for each case keeps the lines apart; comparing with a list of one also
        // catches an extra message.
        os::DebugLogCapture log;
        // The result is left out because it differs between the cases: skipped bindings still
        // load, while missing and damaged files fail.
        input->LoadBindings(kPath, 0);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.line;
    }
}

TEST_F(BindingsFile, TheKeyNameNoneWritesNoLine) {
    os::DebugLogCapture log;
    // Both none and an unknown key take no slot, but only the unknown key is worth a log line.
    EXPECT_TRUE(Load("bind none RUN\nbind a RUN\n"));
    EXPECT_EQ(Bound(action::kRun), (Names{"a"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BindingsFile, PlayersOutsideTheCountAreRefused) {
    WriteFile("config/input0.cfg", "bind a RUN\n");
    // Players are 0 and 1, so 2 and -1 lie just outside on either side.
    EXPECT_FALSE(input->LoadBindings(kPath, 2));
    EXPECT_FALSE(input->LoadBindings(kPath, -1));
    // The player must be refused before the file is opened for writing, or its old text would be
    // lost.
    EXPECT_FALSE(input->SaveBindings(kPath, 2));
    EXPECT_EQ(ReadBack("config/input0.cfg"), "bind a RUN\n") << "the file is not touched";
}

TEST_F(BindingsFile, SaveThatCannotWriteReportsFailure) {
    // A folder of the same name stands where the file should go, so opening it for writing fails.
    std::filesystem::create_directories(root_ / "config" / "input0.cfg");
    input->BindKey(action::kRun, kRowA, true, 0);
    EXPECT_FALSE(input->SaveBindings(kPath, 0));
    EXPECT_FALSE(input->SaveBindings(nullptr, 0));
}

TEST_F(BindingsFile, LoadOfAFolderFails) {
    std::filesystem::create_directories(root_ / "config" / "folder.cfg");
    input->BindKey(action::kRun, kRowA, true, 0);
    // On Linux a folder can be opened for reading and fails only when read. Taking that for an
    // empty file would clear the bindings, so the read error itself has to count as failure.
    EXPECT_FALSE(input->LoadBindings("config\\folder.cfg", 0));
    EXPECT_EQ(Bound(action::kRun), (Names{"a", "-"}));
}

TEST_F(BindingsFile, BindKeyRoundTripsThroughTheFile) {
    // Nothing has been written through WriteFile here, so the folder for the saved file must be
    // made by hand.
    std::filesystem::create_directories(root_ / "config");
    // The key name is a single backslash, which the file holds as it is, without escaping. This
    // call fills the first slot, and the next one, passing false, adds mouse3 behind it.
    input->BindKey(action::kSpecialAttack, KeyIndexFromName("\\"), true, 1);
    input->BindKey(action::kSpecialAttack, KeyIndexFromName("mouse3"), false, 1);
    ASSERT_TRUE(input->SaveBindings("config\\input1.cfg", 1));
    EXPECT_EQ(ReadBack("config/input1.cfg"),
              "BIND\t\\\tSPECIALATTACK\nBIND\tmouse3\tSPECIALATTACK\n");
    // Saved for player 1 and loaded for player 0: the file records no player, so the argument
    // alone decides.
    ASSERT_TRUE(input->LoadBindings("config\\input1.cfg", 0));
    EXPECT_EQ(Bound(action::kSpecialAttack, 0), (Names{"\\", "mouse3"}));
}

TEST_F(BindingsFile, SampleGameFilesBindEveryPlayerSensibly) {
    const std::filesystem::path sample =
        std::filesystem::path(VELQUIN_SOURCE_DIR) / "sample/config";
    for (int player : {0, 1}) {
        // The copies go to the root of the game directory, not into config, so the loads below use
        // bare file names.
        std::filesystem::copy_file(sample / ("input" + std::to_string(player) + ".cfg"),
                                   root_ / ("input" + std::to_string(player) + ".cfg"));
        ASSERT_TRUE(
            input->LoadBindings(("input" + std::to_string(player) + ".cfg").c_str(), player));
        // These actions need at least one key for each player; the exact keys are pinned down only
        // for the few checked after the loop.
        for (int action : {action::kMoveUp, action::kMoveDown, action::kMoveRight,
                           action::kMoveLeft, action::kAttack1, action::kAttack2, action::kRun}) {
            EXPECT_FALSE(Bound(action, player).empty()) << player << " " << ActionName(action);
        }
    }
    EXPECT_EQ(Bound(action::kMoveUp, 0), (Names{"up", "joyup"}));
    EXPECT_EQ(Bound(action::kEscape, 0), (Names{"escape", "joy6"}));
    EXPECT_EQ(Bound(action::kMoveUp, 1), (Names{"w", "joyup"}));
}

}  // namespace
}  // namespace velquin::testing
