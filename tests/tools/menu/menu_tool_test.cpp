// make_menu and dump_menu run as the built programs, on the fixtures written
// from the file's layout and on sources of their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/captured_run.h"
#include "tests/tools/tool_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using velquin::testing::CapturedRun;
using velquin::testing::FileContents;

const fs::path kFixtures = VELQUIN_MENU_FIXTURES;
// Sources and expected dumps are read from the source tree, while the binary fixtures above have a
// folder of their own.
const fs::path kHere = fs::path(VELQUIN_SOURCE_DIR) / "tests/tools/menu";

// Adds nothing to the base, which supplies Run and the work_ folder; it gives these tests a suite
// name of their own.
class MenuToolTest : public velquin::testing::ToolRunTest {};

// The output must match the stored dump exactly, so a change to the dump's format means updating
// the expected files as well.
TEST_F(MenuToolTest, TheDumpOfEachVersionShowsEveryField) {
    for (const char* name : {"version1", "version2"}) {
        const CapturedRun run = Run(TOOL_dump_menu, kFixtures / (std::string(name) + ".mnu"));
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        EXPECT_EQ(run.out, FileContents(kHere / "expected" / (std::string(name) + ".dump")))
            << name;
    }
}

TEST_F(MenuToolTest, TheDumpRefusesWhatTheProgramRefuses) {
    const fs::path file = kFixtures / "long_string.mnu";
    const CapturedRun run = Run(TOOL_dump_menu, file);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // A string of 256 bytes is one over the limit. The message goes to the error stream with the
    // offset of the fault, and standard output stays empty.
    EXPECT_EQ(
        run.err,
        file.string() + ": not read as a menu: a string of 256 bytes (at most 255) at byte 44\n");
    EXPECT_EQ(Run(TOOL_dump_menu, work_ / "missing.mnu").exitCode, 1);
}

TEST_F(MenuToolTest, ASourceCompilesToTheBytesTheLayoutGives) {
    const fs::path file = work_ / "title.mnu";
    const CapturedRun made = Run(TOOL_make_menu, kHere / "title.menu", file);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.err, "");
    // Compares with a fixture that make_menu did not write, so the result does not rest on the
    // compiler's own idea of the layout.
    EXPECT_EQ(FileContents(file), FileContents(kFixtures / "version1.mnu"));
}

// Checks the compiler through dump_menu, so a failure here may lie in either program. The byte
// comparison in the test before helps to tell which.
TEST_F(MenuToolTest, ASourceWithEveryFeatureCompilesToTheMenuItDescribes) {
    const fs::path file = work_ / "inventory.mnu";
    const CapturedRun made = Run(TOOL_make_menu, kHere / "every_feature.menu", file);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const CapturedRun dumped = Run(TOOL_dump_menu, file);
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.out, FileContents(kHere / "expected" / "every_feature.dump"));
}

TEST_F(MenuToolTest, ACompilerErrorNamesTheSourceLineAndWritesNothing) {
    const fs::path source = work_ / "bad.menu";
    std::ofstream(source) << "version = 1\n\n[button]\nleft = 3\non-enter = Go\n";
    const CapturedRun run = Run(TOOL_make_menu, source, work_ / "bad.mnu");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, source.string() +
                           ": line 5: version 1 holds no library, function or callback names\n");
    // A refused source must leave no output file, not even a partial one.
    EXPECT_FALSE(fs::exists(work_ / "bad.mnu"));
}

}  // namespace
