/*
 * Runs the built command line tools as separate processes and checks their exit code, both output
 * streams and the files they leave. A table gives each tool one command line that it must refuse,
 * so that help and refusal are tested by plain loops over the table. Later tests lay out damaged
 * sprite, map and item files byte by byte, run a dump tool on them and compare the byte offset in
 * its message with the offset that was built. Exit code 2 stands for a refused command line, 1 for
 * an input that can't be read in full. Each test gets a fresh work folder, and the checks that it
 * is empty hold only until something is written there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/include/scramble.h"
#include "tests/captured_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using ToolRun = velquin::testing::CapturedRun;

// A private folder that the tools run in; the tests check that a refused
// command line leaves it empty.
class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/velquin-tools-XXXXXX";
        work_ = mkdtemp(pattern);
        // Lies beside the work folder, not in it, so that what is captured there can't make
        // WorkIsEmpty() fail.
        captured_ = work_.string() + "-captured";
        fs::create_directory(captured_);
    }
    void TearDown() override {
        fs::remove_all(work_);
        fs::remove_all(captured_);
    }

    // Runs the tool inside the work folder; "@" in an argument stands for the
    // work folder's path.
    ToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments) const {
        // The cd makes a relative file name land in the work folder, where WorkIsEmpty() sees it.
        // The single quotes keep spaces and empty arguments intact, but no argument may contain a
        // single quote itself.
        std::string command = "cd '" + work_.string() + "' && '" + tool + "'";
        for (std::string argument : arguments) {
            // The loop variable is a copy, so the caller's list keeps its "@". Just the first "@"
            // of an argument is replaced.
            if (const size_t at = argument.find('@'); at != std::string::npos) {
                argument.replace(at, 1, work_.string());
            }
            command += " '" + argument + "'";
        }
        return velquin::testing::RunCapturing(command, captured_);
    }

    bool WorkIsEmpty() const { return fs::is_empty(work_); }

    fs::path Write(const std::string& name, const Bytes& bytes) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a tool is started on it.
        std::ofstream(work_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return work_ / name;
    }

    fs::path work_;
    fs::path captured_;
};

// The name is the word that must follow "usage: " in the tool's text; the path is the program that
// is run.
struct Tool {
    const char* name;
    const char* path;
    // One refused command line: an unknown option, or a bad number where the
    // tool takes one.
    std::vector<std::string> badArguments;
};

const std::vector<Tool>& Tools() {
    static const std::vector<Tool> tools = {
        {"make_icon", TOOL_make_icon, {"--large", "@/icon.ico"}},
        {"make_npx", TOOL_make_npx, {"@/set.npx", "abc"}},
        {"dump_npx", TOOL_dump_npx, {"--all"}},
        {"convert_picture", TOOL_convert_picture, {"@/in.npx", "@/out.png", "0", "one"}},
        {"make_map", TOOL_make_map, {"--verbose", "@/town.json", "@/town.map"}},
        {"map_dump", TOOL_map_dump, {"-v"}},
        {"make_inventory", TOOL_make_inventory, {"@/items.txt", "@/inventory.cfg", "--force"}},
        {"dump_inventory", TOOL_dump_inventory, {"--raw"}},
        {"make_conversation", TOOL_make_conversation, {"@/talk.conversation"}},
        {"dump_conversation", TOOL_dump_conversation, {"--text", "@/talk.cnv"}},
        {"make_menu", TOOL_make_menu, {"@/title.menu"}},
        {"dump_menu", TOOL_dump_menu, {"@/title.mnu", "--all"}},
        {"make_character", TOOL_make_character, {"@/quessa.character", "@/quessa.cfg", "-v"}},
        {"dump_character", TOOL_dump_character, {"@/quessa.cfg", "@/thael.cfg"}},
        {"make_font", TOOL_make_font, {"--scale", "two", "@/glyphs.txt", "@/font.npx"}},
        {"make_panel_art", TOOL_make_panel_art, {"load-bar", "@/bar.pcx", "--wide"}},
    };
    return tools;
}

TEST_F(ToolTest, EveryToolAnswersHelpWithItsUsageAndWritesNothing) {
    for (const Tool& tool : Tools()) {
        // The second form puts an operand before the option: help must win wherever it stands, and
        // "x" must not be created.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--help"}, std::vector<std::string>{"@/x", "-h"}}) {
            const ToolRun run = RunTool(tool.path, arguments);
            EXPECT_EQ(run.exitCode, 0) << tool.name << " " << arguments[0];
            // The space after the name keeps a longer name with the same beginning from matching.
            EXPECT_TRUE(run.out.starts_with(std::string("usage: ") + tool.name + " "))
                << tool.name << ": " << run.out;
            EXPECT_EQ(run.err, "") << tool.name;
            EXPECT_TRUE(WorkIsEmpty()) << tool.name;
        }
    }
}

TEST_F(ToolTest, EveryToolRefusesABadArgumentWithItsUsageAndWritesNothing) {
    for (const Tool& tool : Tools()) {
        const ToolRun run = RunTool(tool.path, tool.badArguments);
        // The folder is empty at this point, so none of the input files named in the table exists.
        // Code 2 and not 1 shows that the arguments are judged before a file is opened.
        EXPECT_EQ(run.exitCode, 2) << tool.name;
        // Searched for and not expected at the start, because a reason may be printed ahead of the
        // usage.
        EXPECT_NE(run.err.find(std::string("usage: ") + tool.name + " "), std::string::npos)
            << tool.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << tool.name;
        EXPECT_TRUE(WorkIsEmpty()) << tool.name;
    }
}

TEST_F(ToolTest, NumbersAreReadWholeAndWithinTheirRange) {
    // Several of these would pass a plain strtod: it skips the space in " 5" and takes "+5",
    // "inf", "nan" and "0x10". "12ms" has a valid start only, and 60000.5 is just above the upper
    // limit.
    for (const char* frameTime :
         {"abc", "", "12ms", " 5", "+5", "1e9", "60000.5", "inf", "nan", "0x10"}) {
        const ToolRun run = RunTool(TOOL_make_npx, {"@/set.npx", frameTime});
        EXPECT_EQ(run.exitCode, 2) << '"' << frameTime << '"';
        EXPECT_NE(run.err.find("FRAME_MS"), std::string::npos) << run.err;
        EXPECT_TRUE(WorkIsEmpty()) << frameTime;
    }
    // Both limits, 0 and 60000, are accepted, and so is a fraction. The folder is not checked from
    // here on, since an accepted run may write set.npx.
    for (const char* frameTime : {"0", "120", "33.5", "60000"}) {
        const ToolRun run = RunTool(TOOL_make_npx, {"@/set.npx", frameTime});
        EXPECT_EQ(run.exitCode, 0) << frameTime << ": " << run.err;
    }
    // The index must be a whole number that fits a signed 32-bit integer: 2147483648 is one too
    // many.
    for (const char* index : {"1.5", "2147483648", "x1"}) {
        const ToolRun run = RunTool(TOOL_convert_picture, {"@/in.npx", "@/out.png", index, "0"});
        EXPECT_EQ(run.exitCode, 2) << index;
        EXPECT_NE(run.err.find("SEQUENCE"), std::string::npos) << run.err;
    }
}

TEST_F(ToolTest, AKnownOptionIsNeverTakenForAFileName) {
    // Read as plain operands, "-s" would be an output file with a frame time of 100, and the
    // "--scale" below, which lacks its value, an output file too.
    const ToolRun npx = RunTool(TOOL_make_npx, {"-s", "100"});
    EXPECT_EQ(npx.exitCode, 2);
    const ToolRun font = RunTool(TOOL_make_font, {"@/glyphs.txt", "--scale"});
    EXPECT_EQ(font.exitCode, 2);
    EXPECT_TRUE(WorkIsEmpty());
}

// Lowest byte first, whatever the host's byte order: 1000 becomes E8 03 00 00.
void PutU32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Adds neither a length nor a closing zero; a caller that needs a length puts it first.
void PutText(Bytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// A sprite file's start: the 12 unread header bytes, the frame time and the
// sequence count.
Bytes NpxStart(uint32_t sequences) {
    // 12 + 4 + 4 bytes, so what a caller appends starts at byte 20.
    Bytes bytes(12, 0);
    PutU32(bytes, 0x42c80000);  // 100.0f
    PutU32(bytes, sequences);
    return bytes;
}

// A map file's magic, version and the length of its header block.
Bytes MapStart(const char* magic, uint32_t version, uint32_t headerBytes) {
    // Ten bytes are the nine letters and the literal's closing zero, so the magic must have nine
    // letters. The version follows at byte 10, the header length at 14 and the header at 18.
    Bytes bytes(magic, magic + 10);
    PutU32(bytes, version);
    PutU32(bytes, headerBytes);
    return bytes;
}

// The error text must contain both fileName and byteNamed; what only labels a failed check.
struct DamagedFile {
    const char* what;
    const char* tool;
    const char* fileName;
    Bytes bytes;
    const char* byteNamed;
};

std::vector<DamagedFile> DamagedFiles() {
    std::vector<DamagedFile> files;

    Bytes frameCount = NpxStart(1);
    PutU32(frameCount, 1000);  // at 20: a thousand frames in no bytes
    files.push_back({"frame count", TOOL_dump_npx, "big.npx", frameCount, "byte 20"});

    Bytes frameData = NpxStart(1);
    // After the count at 20 come a length at 24, its two letters at 28 and five fields from 30, so
    // the data starts at 30 + 20 = 50.
    PutU32(frameData, 1);
    PutU32(frameData, 2);
    PutText(frameData, "ab");
    for (uint32_t field : {4u, 5u, 1u, 4u, 100u}) {  // width to data length
        PutU32(frameData, field);
    }
    frameData.resize(frameData.size() + 10, 7);  // at 50: 10 of the 100 data bytes
    files.push_back({"frame data", TOOL_dump_npx, "short.npx", frameData, "byte 50"});

    // Differs from the right magic in the last letter only, so a comparison of just the first
    // letters would miss it.
    Bytes magic = MapStart("TreluxMaX", 3, 0);
    magic.push_back(0);
    files.push_back({"map magic", TOOL_map_dump, "magic.map", magic, "byte 0"});

    files.push_back(
        {"map version", TOOL_map_dump, "version.map", MapStart("TreluxMap", 4, 0), "byte 10"});

    // The header block at 18: one whole value (13 bytes), then a name length
    // at 31 beyond any string's.
    Bytes longName = MapStart("TreluxMap", 3, 17);
    PutU32(longName, 1);
    PutText(longName, "a");
    longName.resize(longName.size() + 8, 0);
    PutU32(longName, 0x7fffffff);
    files.push_back({"map header string", TOOL_map_dump, "name.map", longName, "byte 31"});
    return files;
}

TEST_F(ToolTest, SpriteAndMapDumpsNameTheDamagedByteAndPrintNothing) {
    for (const DamagedFile& file : DamagedFiles()) {
        const fs::path path = Write(file.fileName, file.bytes);
        const ToolRun run = RunTool(file.tool, {path.string()});
        EXPECT_EQ(run.exitCode, 1) << file.what;
        // Nothing is printed even where the parts ahead of the damage could be read, unlike the
        // item dump below.
        EXPECT_EQ(run.out, "") << file.what;
        EXPECT_NE(run.err.find(file.byteNamed), std::string::npos) << file.what << ": " << run.err;
        EXPECT_NE(run.err.find(file.fileName), std::string::npos) << file.what << ": " << run.err;
    }
}

// An item-table string: its length and its bytes through the substitution.
void PutItemString(Bytes& bytes, std::string text) {
    // Changes the by-value copy in place. The length byte is pushed unscrambled, and being one
    // byte it limits a text to 255.
    velquin::ScrambleBytes(text.data(), text.size());
    bytes.push_back(static_cast<uint8_t>(text.size()));
    PutText(bytes, text);
}

TEST_F(ToolTest, ItemDumpPrintsTheWholeRecordsAndNamesTheDamagedOne) {
    Bytes table;
    PutItemString(table, "Herb");
    table.insert(table.end(), {1, 2});
    for (const char* text : {"inventory.dll", "CreateHerb", "UseHerb"}) {
        PutItemString(table, text);
    }
    PutU32(table, 10);
    PutItemString(table, "items.npx");
    table.push_back(3);
    PutItemString(table, "Restores 10 HP");
    // The expected offset is where the damaged record begins, not where its bytes run out.
    const size_t damagedRecord = table.size();
    PutItemString(table, "Cut");
    table.insert(table.end(), {1, 2});
    PutItemString(table, "inventory.dll");  // and nothing after it

    const fs::path path = Write("inventory.cfg", table);
    const ToolRun run = RunTool(TOOL_dump_inventory, {path.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("[Herb]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CreateHerb"), std::string::npos) << run.out;
    // The second record's name is whole, but a record that is cut later must not be printed in
    // part.
    EXPECT_EQ(run.out.find("Cut"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("byte " + std::to_string(damagedRecord)), std::string::npos) << run.err;
}

}  // namespace
