// make_monsters writes the sample's files byte for byte as laid out by hand,
// dump_monsters prints them back as their source, and sources the readers
// could not take back are refused line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/captured_run.h"
#include "tests/plugins/standard/monster/making/monster_bytes.h"
#include "tests/tools/tool_run_fixture.h"
#include "tools/monsters/monster_source.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(VELQUIN_SOURCE_DIR) / "sample/monsters/monsters.txt";

// The form that dump_monsters prints, one monster to a line. hp, xp, accuracy and attack take two
// numbers, the other numeric keys one.
const std::string kSampleDump =
    "1 ooze evade 2 hp 10 4 xp 4 2 accuracy 50 10 attack 2 2 reach 10 drop 0 terrain LAND\n"
    "2 hornet evade 14 hp 14 6 xp 10 4 accuracy 65 10 attack 4 3 reach 14 drop 1 terrain BOTH\n";

// Copies the bytes by range, so zero bytes inside the data are kept and do not end the string.
std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class MonsterToolsTest : public ToolRunTest {};

TEST_F(MonsterToolsTest, MakeMonstersWritesTheHandLaidFilesByteForByte) {
    const fs::path folder = work_ / "config";
    fs::create_directory(folder);
    const auto run = Run(TOOL_make_monsters, kSample, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The table closes with an entry of type 0 and an empty name. Comparing inside EXPECT_TRUE
    // keeps raw binary out of the failure message, which EXPECT_EQ would print.
    EXPECT_TRUE(FileContents(folder / "monsters.cfg") ==
                Text(TypeTableBytes({{1, "ooze"}, {2, "hornet"}, {0, ""}})));
    // The numbers follow the order of the source line: evade 2, hp 10 4, xp 4 2, accuracy 50 10,
    // attack 2 2, reach 10 and drop 0, then the terrain word.
    EXPECT_TRUE(FileContents(folder / "ooze.cfg") ==
                Text(StatsBytes{2, 10, 4, 4, 2, 50, 10, 2, 2, 10, 0, "LAND"}.Bytes()));
    EXPECT_TRUE(FileContents(folder / "hornet.cfg") ==
                Text(StatsBytes{14, 14, 6, 10, 4, 65, 10, 4, 3, 14, 1, "BOTH"}.Bytes()));
}

// The input is laid out by the byte helpers and not by make_monsters, so the dump is tested on its
// own before the two programs are joined in a round trip.
TEST_F(MonsterToolsTest, DumpMonstersPrintsHandLaidFilesAsTheirSource) {
    const fs::path folder = work_ / "config";
    fs::create_directory(folder);
    Write("config/monsters.cfg", Text(TypeTableBytes({{1, "ooze"}, {2, "hornet"}, {0, ""}})));
    Write("config/ooze.cfg", Text(StatsBytes{2, 10, 4, 4, 2, 50, 10, 2, 2, 10, 0, "LAND"}.Bytes()));
    Write("config/hornet.cfg",
          Text(StatsBytes{14, 14, 6, 10, 4, 65, 10, 4, 3, 14, 1, "BOTH"}.Bytes()));
    const auto run = Run(TOOL_dump_monsters, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kSampleDump);

    // What it prints compiles to the same files.
    const fs::path again = work_ / "again";
    fs::create_directory(again);
    // Write returns the path of the file it made, which serves directly as the tool's source
    // argument. A second folder keeps the new files apart from the ones they are compared with.
    const auto made = Run(TOOL_make_monsters, Write("dumped.txt", run.out), again);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (const char* file : {"monsters.cfg", "ooze.cfg", "hornet.cfg"}) {
        EXPECT_TRUE(FileContents(again / file) == FileContents(folder / file)) << file;
    }
}

TEST_F(MonsterToolsTest, DumpMonstersNamesTheDamagedFileAndTheReason) {
    const fs::path folder = work_ / "config";
    fs::create_directory(folder);
    // This table has no closing entry of type 0, and both of its monsters must still be reached.
    Write("config/monsters.cfg", Text(TypeTableBytes({{1, "ooze"}, {2, "hornet"}})));
    // Fields that are not named keep their defaults, which is why the dump shows evade 0 for the
    // ooze.
    Write("config/ooze.cfg", Text(StatsBytes{.terrain = "LAND"}.Bytes()));
    Write("config/hornet.cfg", Text(StatsBytes{.terrain = "LANDLAND"}.Bytes()));
    const auto run = Run(TOOL_dump_monsters, folder);
    EXPECT_EQ(run.exitCode, 1);
    // Monsters before the damaged one are still printed, so output on its own does not mean
    // success; the exit code does.
    EXPECT_TRUE(run.out.starts_with("1 ooze evade 0 ")) << run.out;
    EXPECT_EQ(run.err, (folder / "hornet.cfg").string() +
                           ": the terrain word is 8 bytes long, longer than 7\n");

    // Replaces just the type table. The message must now name monsters.cfg, because the name that
    // is too long is in the table and not in a stats file.
    Write("config/monsters.cfg", Text(TypeTableBytes({{1, "ooze"}, {2, std::string(90, 'h')}})));
    const auto damaged = Run(TOOL_dump_monsters, folder);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err, (folder / "monsters.cfg").string() +
                               ": the name of type 2 is 90 bytes long, longer than 79\n");
}

TEST(MonsterSourceTest, LinesTheReadersCouldNotTakeBackAreRefused) {
    // The cases cut this line at fixed places. substr(0, 2) is the type and a space, substr(1) is
    // what follows the type, substr(6) is what follows "ooze", and the last five characters are
    // "LAND" and the line break. Changing the start or end of this line breaks those cuts.
    const std::string line1 =
        "1 ooze evade 2 hp 10 4 xp 4 2 accuracy 50 10 attack 2 2 reach 10 drop 0 terrain LAND\n";
    struct Refused {
        // Owned strings, because many cases are put together with + and must outlive the
        // expression that builds them.
        std::string source;
        std::string error;
    };
    // Type and name must each be unique: the second case repeats type 1 under the name slime, the
    // third gives the name ooze to type 2. Names become file names, as in ooze.cfg, so one with a
    // slash or backslash is refused. The name of 80 bytes is one over the limit.
    const Refused cases[] = {
        {"1 ooze evade 2\n",
         "line 1: TYPE NAME evade E hp B R xp B R accuracy B R attack B R "
         "reach N drop C terrain WORD expected"},
        {line1 + line1.substr(0, 2) + "slime" + line1.substr(6),
         "line 2: the type 1 is listed already"},
        {line1 + "2" + line1.substr(1), "line 2: the name \"ooze\" is listed already"},
        {"256" + line1.substr(1), "line 1: the type: a number from 0 to 255 expected, not \"256\""},
        {"1 " + std::string(80, 'o') + line1.substr(6),
         "line 1: the name \"" + std::string(80, 'o') + "\" is longer than 79 bytes"},
        {"1 ..\\ooze" + line1.substr(6), "line 1: the name \"..\\ooze\" is not a plain file name"},
        {"1 a/ooze" + line1.substr(6), "line 1: the name \"a/ooze\" is not a plain file name"},
        {line1.substr(0, line1.size() - 5) + "SWAMPLAND\n",
         "line 1: the terrain word \"SWAMPLAND\" is longer than 7 bytes"},
        {"1 ooze evade 2 hp 300 4 xp 4 2 accuracy 50 10 attack 2 2 reach 10 drop 0 terrain LAND",
         "line 1: hp: a number from 0 to 255 expected, not \"300\""},
        {"1 ooze dodge 2 hp 10 4 xp 4 2 accuracy 50 10 attack 2 2 reach 10 drop 0 terrain LAND",
         "line 1: \"evade\" expected, not \"dodge\""},
    };
    for (const Refused& c : cases) {
        std::string error;
        EXPECT_EQ(tools::ParseMonsterSource(c.source, error), std::nullopt) << c.source;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Comments and blank lines are skipped, and formatting the one entry left must give back its
    // line exactly, line break included.
    const auto entries = tools::ParseMonsterSource("# comment\n\n" + line1, error);
    ASSERT_TRUE(entries.has_value()) << error;
    EXPECT_EQ(tools::FormatMonsterSource(*entries), line1);
}

}  // namespace
}  // namespace velquin::testing
