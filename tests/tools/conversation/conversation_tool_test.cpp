// make_conversation and dump_conversation run as the built programs, on the
// fixtures written from the file's layout and on sources of their own.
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

const fs::path kFixtures = VELQUIN_CONVERSATION_FIXTURES;
// The expected dumps are read from the source tree. A deliberate change to the dump's format needs
// those files changed with it.
const fs::path kHere = fs::path(VELQUIN_SOURCE_DIR) / "tests/tools/conversation";

class ConversationToolTest : public velquin::testing::ToolRunTest {};

TEST_F(ConversationToolTest, TheDumpOfEveryVersionShowsItsGraph) {
    for (const char* name :
         {"version1", "version2", "version3", "version4", "version5", "version6", "cut"}) {
        const CapturedRun run =
            Run(TOOL_dump_conversation, kFixtures / (std::string(name) + ".cnv"));
        // "cut" is in the list too: a binary file that ends early is still dumped as far as it
        // goes, with exit code 0.
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, FileContents(kHere / "expected" / (std::string(name) + ".dump")))
            << name;
    }
    // Run once more for its error stream, where the early end is reported, since the loop compares
    // only the normal output.
    const CapturedRun cut = Run(TOOL_dump_conversation, kFixtures / "cut.cnv");
    EXPECT_NE(cut.err.find("ends early at byte 59"), std::string::npos) << cut.err;
}

TEST_F(ConversationToolTest, TheDumpReadsTextFilesAndRefusesWhatTheProgramRefuses) {
    // This file has CR LF line ends and the cut one below plain LF; the reader has to take both.
    const fs::path text =
        Write("talk.txt", "1\r\n4\r\nThael\r\n1\r\n0\r\n3\r\n0\r\nHi\r\n\r\n\r\n0\r\n");
    const CapturedRun read = Run(TOOL_dump_conversation, text);
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out.starts_with("conversation: text\n")) << read.out;
    EXPECT_NE(read.out.find("  line 3, enabled\n    speaker: 0 \"Thael\"\n    text: \"Hi\"\n"),
              std::string::npos)
        << read.out;

    const fs::path cut = Write("cut.txt", "1\n4\nThael\n1\n0\n3\n");
    const CapturedRun refused = Run(TOOL_dump_conversation, cut);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("cut.txt: not read, line 7: the file ends early"), std::string::npos)
        << refused.err;

    const CapturedRun magic = Run(TOOL_dump_conversation, text.string() + ".cnv");
    EXPECT_EQ(magic.exitCode, 1) << "no such file";
    // The capitals are the point: the magic is compared with case.
    const fs::path other = Write("other.cnv", "CONV\x06");
    const CapturedRun wrong = Run(TOOL_dump_conversation, other);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("does not start with \"conv\""), std::string::npos) << wrong.err;
}

TEST_F(ConversationToolTest, ASourceWithEveryFeatureCompilesToTheFileItDescribes) {
    const fs::path file = work_ / "smith.cnv";
    const CapturedRun made =
        Run(TOOL_make_conversation, kHere / "every_feature.conversation", file);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // A good source must compile without any message, so a new warning would fail here too.
    EXPECT_EQ(made.err, "");
    // The compiled file is checked through the dump, so an error that the compiler and the dump
    // tool share would go unseen.
    const CapturedRun dumped = Run(TOOL_dump_conversation, file);
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.out, FileContents(kHere / "expected" / "every_feature.dump"));
}

TEST_F(ConversationToolTest, ACompilerErrorNamesTheSourceLineAndWritesNothing) {
    const fs::path source = Write("bad.conversation", "[line 1]\ntext = Hi\n\nspeaker = Nobody\n");
    const CapturedRun run = Run(TOOL_make_conversation, source, work_ / "bad.cnv");
    EXPECT_EQ(run.exitCode, 1);
    // The whole stream is compared: the path as it was given, then the line and the reason, and
    // nothing more.
    EXPECT_EQ(run.err, source.string() + ": line 4: no speaker Nobody\n");
    // The error lies in the last line of the source, so nothing may be written before all of it
    // has been read.
    EXPECT_FALSE(fs::exists(work_ / "bad.cnv"));
}

}  // namespace
