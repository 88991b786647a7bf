// The conversation source read in the test's own process, and the whole-file
// writer held against files laid out by write_conversation_fixtures.py.
#include "tools/conversation/conversation_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/captured_run.h"
#include "tools/conversation/conversation_file_writer.h"

namespace velquin::tools {
namespace {

std::vector<uint8_t> Fixture(const char* name) {
    // Goes through a string and copies it byte for byte, so zero bytes inside the file are kept.
    const std::string text =
        testing::FileContents(std::filesystem::path(VELQUIN_CONVERSATION_FIXTURES) / name);
    return {text.begin(), text.end()};
}

TEST(ConversationFileWriterTest, WritesTheVersionSixLayoutByteForByte) {
    const std::vector<uint8_t> file = Fixture("version6.cnv");
    Conversation conversation;
    ASSERT_TRUE(conversation.ReadBinary(file, "version6.cnv"));
    std::string error;
    // Reading and writing again must give the same bytes, so a field that the reader drops or the
    // writer moves shows up here.
    const std::optional<std::vector<uint8_t>> written = EncodeConversationFile(conversation, error);
    ASSERT_TRUE(written.has_value()) << error;
    EXPECT_EQ(*written, file);
}

TEST(ConversationFileWriterTest, RefusesMoreEntriesThanTheCountByteHolds) {
    Conversation conversation;
    // Ids run from 1 to 255, all different, so the entry count alone is what the writer can
    // refuse.
    for (uint32_t id = 1; id <= kMostConversationEntries + 1; ++id) {
        auto line = std::make_unique<ConversationLine>();
        line->id = id;
        conversation.AddEntry(std::move(line), false);
    }
    std::string error;
    EXPECT_FALSE(EncodeConversationFile(conversation, error).has_value());
    EXPECT_EQ(error, "more than 254 entries");
}

std::string Repeated(const std::string& section, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += "[" + section + " " + std::to_string(i) + "]\n";
    }
    return text;
}

TEST(ConversationSourceTest, ErrorsNameTheLineAndTheReason) {
    struct Case {
        std::string source;
        const char* error;
    };
    const Case cases[] = {
        {"plugin = A.so\nname = Smith\n", "line 2: unknown key \"name\""},
        {"# note\n[line one]\n", "line 2: [speaker ID], [line ID] or [choice ID] expected"},
        {"[talk 1]\n", "line 1: [speaker ID]"},
        {"[line 1\n", "line 1: [speaker ID]"},
        {"[line 1]\ntext Hi\n", "line 2: \"key = value\" or a [section] expected"},
        {"[line 1]\nnext = -1\n", "line 2: a number from 0 to 4294967295 expected"},
        {"[line 1]\nnext = 4294967296\n", "line 2: a number"},
        {"[line 1]\nanswers = 2\n", "line 2: unknown line key \"answers\""},
        {"[choice 1]\nanswers = 2 x\n", "line 2: a number"},
        {"[choice 1]\nenabled = maybe\n", "line 2: yes or no expected"},
        {"[speaker 1]\nface = art\\faces\\a.pcx\n", "line 2: the face picture must be a plain"},
        {"[line 1]\ntext = " + std::string(256, 'x') + "\n", "line 2: longer than 255 bytes"},
        {"[line 5]\n\n[line 5]\n", "line 3: entry 5 is already defined at line 1"},
        {"[speaker 2]\n[speaker 2]\n", "line 2: speaker 2 is already defined at line 1"},
        {"[speaker 1]\nname = A\n[line 1]\nspeaker = 2\n", "line 4: no speaker 2"},
        {"[speaker 1]\nname = A\n[speaker 2]\nname = A\n[line 1]\nspeaker = A\n",
         "line 6: more than one speaker is named A"},
        {Repeated("line", 255), "line 255: more than 254 entries"},
        {Repeated("speaker", 256), "line 256: more than 255 speakers"},
    };
    for (const Case& refused : cases) {
        Conversation conversation;
        std::string error;
        EXPECT_FALSE(ParseConversationSource(refused.source, conversation, error))
            << refused.source;
        EXPECT_TRUE(error.starts_with(refused.error)) << error;
    }
    // Exactly at both limits the source is accepted. Speaker 0 and choice 0 both occur here, so
    // speakers and entries have separate ids.
    Conversation most;
    std::string error;
    EXPECT_TRUE(
        ParseConversationSource(Repeated("speaker", 255) + Repeated("choice", 254), most, error))
        << error;
}

TEST(ConversationSourceTest, SpeakersAreNamedByPositionInIdOrderAndNobodyByLeavingThemOut) {
    // Speaker 30 is named "12" on purpose, to collide with the id of the other speaker. In id
    // order 12 takes position 0 and 30 position 1, although 30 comes first in the source.
    const std::string source =
        "[speaker 30]\nname = 12\n[speaker 12]\nname = Low\n"
        "[line 1]\nspeaker = 12\n[line 2]\nspeaker = Low\n[line 3]\ntext = alone\n"
        "[line 4]\nspeaker = 30\n";
    Conversation conversation;
    std::string error;
    // Must stop the test on failure, because the lookups below are dereferenced unchecked.
    ASSERT_TRUE(ParseConversationSource(source, conversation, error)) << error;
    EXPECT_EQ(conversation.FindEntry(1)->speaker, 0u) << "a number names a speaker id";
    EXPECT_EQ(conversation.FindEntry(2)->speaker, 0u);
    // With two speakers the positions are 0 and 1, so 2 is one past the last. Code that indexes
    // speakers with this value must check it against the count first.
    EXPECT_EQ(conversation.FindEntry(3)->speaker, 2u) << "the count: nobody";
    EXPECT_EQ(conversation.FindEntry(4)->speaker, 1u);
}

}  // namespace
}  // namespace velquin::tools
