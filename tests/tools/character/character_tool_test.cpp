// make_character reproduces a file laid out by hand byte for byte, and
// dump_character prints it back as its source; sources that the reader could
// not take back are refused line by line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/captured_run.h"
#include "tools/character/character_file_writer.h"
#include "tools/character/character_source.h"

namespace velquin::tools {
namespace {

namespace fs = std::filesystem;
using velquin::testing::FileContents;
using velquin::testing::RunCapturing;

// Checks the two character tools as separate processes and the parser and encoder behind them by
// direct calls. The process tests share a fixture that gives each test its own scratch folder,
// captures exit code and streams, and compares them with files kept in the source tree. The direct
// tests feed in text or sections that must be refused, and look at the error handed back.
const fs::path kFixtures = fs::path(VELQUIN_CHARACTER_FIXTURES) / "config";
const fs::path kSource = fs::path(VELQUIN_SOURCE_DIR) / "tests/tools/character/fixture.character";

class CharacterToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X's in place; the path copies the
        // result before the array goes away.
        char pattern[] = "/tmp/velquin-character-XXXXXX";
        work_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Only the tool's path is quoted here. The arguments go in as they are, so callers quote each
    // path themselves.
    velquin::testing::CapturedRun Run(const std::string& tool, const std::string& arguments) const {
        const fs::path streams = work_ / "streams";
        fs::create_directories(streams);
        return RunCapturing("'" + tool + "' " + arguments, streams);
    }

    fs::path work_;
};

TEST_F(CharacterToolTest, MakeCharacterWritesTheHandLaidFileByteForByte) {
    const fs::path output = work_ / "fixture.cfg";
    const auto run =
        Run(TOOL_make_character, "'" + kSource.string() + "' '" + output.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected = FileContents(kFixtures / "fixture.cfg");
    // Two empty strings would compare equal, so an empty fixture must fail before the comparison.
    ASSERT_FALSE(expected.empty());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both files' bytes.
    EXPECT_TRUE(FileContents(output) == expected);
}

TEST_F(CharacterToolTest, DumpCharacterPrintsTheSourceOfTheHandLaidFile) {
    for (const char* file : {"fixture.cfg", "levels_first.cfg"}) {
        const auto run = Run(TOOL_dump_character, "'" + (kFixtures / file).string() + "'");
        EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
        // The source text matches fixture.cfg alone; for the other file only the beginning and end
        // of the output are checked, which pins its level line first and STAND last.
        if (std::string(file) == "fixture.cfg") {
            EXPECT_EQ(run.out, FileContents(kSource));
        } else {
            EXPECT_TRUE(run.out.starts_with("LVL1 = xp 0 hp 30 ")) << run.out;
            EXPECT_TRUE(run.out.ends_with("STAND = 1 -2\n")) << run.out;
        }
    }
}

TEST_F(CharacterToolTest, DumpCharacterNamesTheFileAndTheDamagedByteAndPrintsNothing) {
    // Each file is paired with the offset its error must name, straight after the path and a
    // colon.
    for (const auto& [file, byte] :
         {std::pair{"short.cfg", "byte 311"}, std::pair{"long_name.cfg", "byte 28"}}) {
        const fs::path path = kFixtures / file;
        const auto run = Run(TOOL_dump_character, "'" + path.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << file;
        EXPECT_EQ(run.out, "") << file;
        EXPECT_NE(run.err.find(path.string() + ": " + byte), std::string::npos) << run.err;
    }
}

TEST(CharacterSourceTest, LinesTheReaderCouldNotTakeBackAreRefused) {
    struct Refused {
        const char* source;
        const char* error;
    };
    const Refused cases[] = {
        {"STAND = 1\n", "line 1: two whole numbers"},
        {"# offsets\n\nSTAND = 1 2 3\n", "line 3: two whole numbers"},
        {"WALK 1 2\n", "line 1: \"NAME = values\" expected"},
        {"END =\n", "line 1: END is written after"},
        {"= 1 2\n", "line 1: a section name expected"},
        {"ABCDEFGHIJKLMNOP =\n", "line 1: the section name \"ABCDEFGHIJKLMNOP\" is longer than 15"},
        {"NOTE = 4\n", "line 1: the section NOTE holds no data"},
        {"LVL1 = xp 0 hp 256 mp 0 str 0 defense 0 dex 0 evade 0 magic-def 0 magic-str 0 next 0\n",
         "line 1: hp: a number from 0 to 255"},
        {"LVL1 = xp 0 mp 1 hp 1 str 0 defense 0 dex 0 evade 0 magic-def 0 magic-str 0 next 0\n",
         "line 1: \"hp\" expected, not \"mp\""},
        {"LVL1 = xp 0 hp 1\n", "line 1: a level names its ten fields"},
        {"LVL2 = xp 0 hp 1 mp 1 str 0 defense 0 dex 0 evade 0 magic-def 0 magic-str 0 next 1e3\n",
         "line 1: next: a whole number"},
    };
    for (const Refused& test : cases) {
        std::string error;
        EXPECT_FALSE(ParseCharacterSource(test.source, error).has_value()) << test.source;
        // The expected text is only the start of the message, so wording after it may change
        // freely.
        EXPECT_TRUE(error.starts_with(test.error)) << test.source << ": " << error;
    }
}

TEST(CharacterSourceTest, TheWriterRefusesNamesTheReaderWouldNotTakeBack) {
    // The explicit length 5 keeps the zero byte inside the last name; without it the string would
    // stop at "NO", an ordinary name.
    for (const std::string& name :
         {std::string(), std::string("END"), std::string(16, 'A'), std::string("NO\0TE", 5)}) {
        player::CharacterFile file;
        // The section has nothing but its name.
        file.sections.push_back({name, {}, {}});
        std::string error;
        EXPECT_FALSE(EncodeCharacterFile(file, error).has_value()) << name;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace velquin::tools
