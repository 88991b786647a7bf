// Conversation files read from bytes laid out by write_conversation_fixtures.py
// and by the tests themselves, and the per-entry writers read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"
#include "program/text/conversations/conversation.h"
#include "tests/captured_run.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FixtureBytes(const std::string& name) {
    // The file comes back as a string, and each of its characters is converted to one unsigned
    // byte.
    const std::string text = testing::FileContents(fs::path(VELQUIN_CONVERSATION_FIXTURES) / name);
    return {text.begin(), text.end()};
}

class ConversationFileTest : public testing::TempGameDir {
  protected:
    void SetUp() override {
        // The base class goes first because it prepares the directory that the tests write into.
        // The two counters outlive a single test, so they are reset to keep new ids independent of
        // the tests that ran before.
        TempGameDir::SetUp();
        ResetEntryCounter();
        ResetSpeakerCounter();
    }
    // Copying under another name lets a test change the name alone, to show how the name decides
    // between the text and the binary form.
    void CopyFixture(const std::string& name, const std::string& as) {
        fs::copy_file(fs::path(VELQUIN_CONVERSATION_FIXTURES) / name, root_ / as);
    }
    // A conversation that holds something, to show that a refused load
    // changes nothing.
    static void Fill(Conversation& conversation) {
        auto line = std::make_unique<ConversationLine>();
        line->id = 40;
        line->SetText("kept", 0);
        conversation.AddEntry(std::move(line), false);
        conversation.Speakers().AddSpeakerWithId(2, "Kept", true, "kept.pcx");
        conversation.pluginName = "Kept.so";
    }
    // Fill leaves the version alone, so kUnreadVersion here shows that a refused load did not
    // store the version it may have read.
    static void ExpectOnlyFill(const Conversation& conversation) {
        ASSERT_EQ(conversation.Entries().size(), 1u);
        EXPECT_EQ(conversation.FindEntry(40)->GetText(), "kept");
        ASSERT_EQ(conversation.Speakers().Count(), 1u);
        EXPECT_EQ(conversation.Speakers().GetByIndex(0)->GetName(), "Kept");
        EXPECT_EQ(conversation.pluginName, "Kept.so");
        EXPECT_EQ(conversation.version, Conversation::kUnreadVersion);
    }
};

TEST_F(ConversationFileTest, TheEntryCountIsOneMoreThanTheRecordsThatFollow) {
    // The file's count is 3, yet two records follow and two entries are read. Counts of 0 and 1
    // both stand for no records, so the reader must not let 0 minus 1 wrap round to a huge number.
    Conversation three;
    ASSERT_TRUE(three.ReadBinary(FixtureBytes("version1.cnv"), "version1.cnv"));
    ASSERT_EQ(three.Entries().size(), 2u);
    EXPECT_EQ(three.FindEntry(1)->GetText(), "First words.");
    const auto* choice = dynamic_cast<const ConversationChoice*>(three.FindEntry(2));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->answers, (std::vector<uint32_t>{1, 7}));
    for (const char* name : {"count0.cnv", "count1.cnv"}) {
        Conversation none;
        EXPECT_TRUE(none.ReadBinary(FixtureBytes(name), name));
        EXPECT_TRUE(none.Entries().empty()) << name;
        EXPECT_EQ(none.version, 1) << name;
    }
}

TEST_F(ConversationFileTest, VersionFourHasFacesButNoEnabledByteAndPlainStrings) {
    os::DebugLogCapture log;
    Conversation conversation;
    ASSERT_TRUE(conversation.ReadBinary(FixtureBytes("version4.cnv"), "talk\\version4.cnv"));
    const SpeakerTable& speakers = conversation.Speakers();
    ASSERT_EQ(speakers.Count(), 3u);
    EXPECT_EQ(speakers.GetByIndex(0)->FacePicture(), "guard.pcx");
    EXPECT_TRUE(speakers.GetByIndex(0)->ShowName());
    EXPECT_FALSE(speakers.GetByIndex(1)->ShowName());
    EXPECT_EQ(speakers.GetByIndex(2)->FacePicture(), "") << "a face in a folder is no plain name";
    EXPECT_TRUE(speakers.GetByIndex(2)->ShowName()) << "any non-zero flag shows the name";
    // Only the third speaker's face is refused, and that costs one log line naming the file and
    // the speaker, counted from 1. The load still succeeds and the speaker stays, without a
    // picture.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("talk\\version4.cnv"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("speaker 3"), std::string::npos);
    const ConversationLine* halt = conversation.FindEntry(10);
    ASSERT_NE(halt, nullptr);
    // This version has no enabled byte in its records, so the entry has to come out enabled by
    // default.
    EXPECT_TRUE(halt->enabled);
    EXPECT_EQ(halt->GetText(), "Halt!");
    EXPECT_EQ(halt->GetShowFunction(), "GuardHalts");
    EXPECT_EQ(halt->nextId, 11u);
    EXPECT_EQ(conversation.pluginName, "") << "no plug-in before version 5";
}

TEST_F(ConversationFileTest, VersionSixStringsReadPlainAndHigherVersionsReadLikeSix) {
    for (const char* name : {"version6.cnv", "version9.cnv"}) {
        Conversation conversation;
        ASSERT_TRUE(conversation.ReadBinary(FixtureBytes(name), name));
        EXPECT_EQ(conversation.pluginName, "Quest.so") << name;
        EXPECT_EQ(conversation.startFunction, "StartQuest");
        const ConversationLine* yes = conversation.FindEntry(21);
        ASSERT_NE(yes, nullptr);
        // The byte 0xA5 and the # marks pass through unchanged. The space after \xa5 also ends the
        // hex escape in the literal.
        EXPECT_EQ(yes->GetText(), "Yes \xa5 #BOLD#please#ENDBOLD#");
        EXPECT_EQ(conversation.FindEntry(20)->GetLeaveFunction(), "AskLeave");
        // 255 characters is the longest string that the binary writer keeps, so this covers the
        // upper limit of a string's length.
        EXPECT_EQ(conversation.FindEntry(22)->GetText(), std::string(255, 'N'));
        EXPECT_FALSE(conversation.FindEntry(22)->enabled);
        EXPECT_EQ(conversation.Speakers().GetByIndex(0)->FacePicture(), "quessa.pcx");
    }
}

TEST_F(ConversationFileTest, SpeakersByPositionTheFirstOfAnIdAndRecordsOfOtherTypes) {
    Conversation conversation;
    ASSERT_TRUE(conversation.ReadBinary(FixtureBytes("version2.cnv"), "version2.cnv"));
    const SpeakerTable& speakers = conversation.Speakers();
    ASSERT_EQ(speakers.Count(), 2u);
    // The file holds more than one speaker with id 3; the table keeps the first and drops the
    // later one.
    EXPECT_EQ(speakers.GetByIndex(0)->GetName(), "Thael") << "the first speaker with id 3";
    EXPECT_EQ(speakers.GetByIndex(conversation.FindEntry(5)->speaker)->GetName(), "Smith");
    // An entry's speaker is a position in the table, not an id. A speaker that can't be found
    // becomes the position one past the last, here 2, for which GetByIndex gives null.
    const uint32_t nobody = conversation.FindEntry(6)->speaker;
    EXPECT_EQ(nobody, speakers.Count());
    EXPECT_EQ(speakers.GetByIndex(nobody), nullptr);
    EXPECT_EQ(conversation.Entries().size(), 2u) << "the type-7 record adds nothing";
}

TEST_F(ConversationFileTest, ABinaryFileThatEndsEarlyKeepsWhatWasRead) {
    os::DebugLogCapture log;
    Conversation conversation;
    // A truncated binary file still loads, unlike a truncated text file, which is refused. The
    // entry being read when the bytes ran out stays too, with whatever fields it had.
    ASSERT_TRUE(conversation.ReadBinary(FixtureBytes("cut.cnv"), "cut.cnv"));
    ASSERT_EQ(conversation.Entries().size(), 2u);
    EXPECT_EQ(conversation.FindEntry(1)->GetText(), "Kept.");
    const ConversationLine* cut = conversation.FindEntry(2);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetText(), "") << "a string length at the end counts as 0";
    EXPECT_EQ(cut->nextId, 0u) << "a number not read keeps its value";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cut.cnv"), std::string::npos);
}

TEST_F(ConversationFileTest, OnlyALowerCaseTxtNameReadsAsText) {
    CopyFixture("version6.cnv", "quest.TXT");
    CopyFixture("version6.cnv", "quest.txt.cnv");
    Conversation upper;
    // The upper-case ending does not count as text, so the binary content is read as binary and
    // its 3 entries appear.
    EXPECT_TRUE(upper.Load("quest.TXT"));
    EXPECT_EQ(upper.Entries().size(), 3u);
    Conversation lower;
    Fill(lower);
    // Here ".txt" stands in the middle of the name and still selects the text reader, which fails
    // at once on the binary magic.
    EXPECT_FALSE(lower.Load("quest.txt.cnv")) << "\"conv\" is no number";
    ExpectOnlyFill(lower);
}

TEST_F(ConversationFileTest, AMissingFileOrAnotherMagicLeavesTheConversationAsItWas) {
    // The explicit length of 5 covers the four letters and the byte after them. The letters are
    // upper case, which the reader does not accept as the magic "conv".
    WriteFile("other.cnv", std::string("CONV\x06", 5));
    for (const char* name : {"missing.cnv", "missing.txt", "other.cnv"}) {
        Conversation conversation;
        Fill(conversation);
        EXPECT_FALSE(conversation.Load(name)) << name;
        ExpectOnlyFill(conversation);
    }
}

// Every byte value in strings of every length up to 255.
std::unique_ptr<ConversationLine> EntryWithStrings(bool choice, size_t length) {
    std::unique_ptr<ConversationLine> entry;
    if (choice) {
        auto made = std::make_unique<ConversationChoice>();
        // The largest 32-bit value and 0 are among the answers, so both ends of the range go
        // through the writer and the reader.
        made->answers = {3, 0xFFFFFFFFu, 0};
        entry = std::move(made);
    } else {
        entry = std::make_unique<ConversationLine>();
    }
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        // Since 7 is odd, no byte value repeats within 256 steps, so 255 characters give 255
        // different bytes. Zero bytes fall inside the text too: at length 165, position 13 gives
        // 13 * 7 + 165 = 256, which is stored as 0. A reader that stopped at a zero byte would
        // fail.
        text[i] = static_cast<char>((i * 7 + length) & 0xFF);
    }
    entry->SetText(text, 0x01020304u);
    // The three strings get different lengths where the text is long enough, so mixed-up fields
    // would show: at length 165 the show function takes the first 82 characters and the leave
    // function the last 110. At length 0 all three are empty.
    entry->SetShowFunction(text.substr(0, length / 2));
    entry->SetLeaveFunction(text.substr(length / 3));
    // The top bit is set, so an id handled as a signed number would come out negative.
    entry->id = 0x80000001u;
    entry->nextId = static_cast<uint32_t>(length);
    entry->enabled = length % 2 == 0;
    return entry;
}

TEST_F(ConversationFileTest, BinaryRecordsReadBackToTheSameBytes) {
    Conversation owner;
    // Each entry read below takes its layout from this owner, which has to outlive them all
    // because they hold only a pointer to it.
    owner.version = 6;
    for (const bool choice : {false, true}) {
        for (const size_t length : {size_t{0}, size_t{1}, size_t{165}, size_t{254}, size_t{255}}) {
            std::vector<uint8_t> written;
            EntryWithStrings(choice, length)->WriteBinary(written);
            ByteReader file(written);
            // The type number is read here because ReadBinary starts after it: 0 for a line and 1
            // for a choice.
            const uint32_t type = file.U32();
            ASSERT_EQ(type, choice ? 1u : 0u);
            // The target begins with fields of its own, such as enabled set to true and nextId 0,
            // so for a length like 165 the read has to overwrite them with false and 165.
            std::unique_ptr<ConversationLine> read = EntryWithStrings(choice, 0);
            read->owner = &owner;
            if (auto* asChoice = dynamic_cast<ConversationChoice*>(read.get())) {
                // Emptied so that the answers written again can only have come from the record.
                asChoice->answers.clear();
            }
            ASSERT_TRUE(read->ReadBinary(file));
            // Nothing may remain, or the next record in a real file would be read from the wrong
            // place.
            EXPECT_EQ(file.Remaining(), 0u);
            EXPECT_EQ(read->GetText(), EntryWithStrings(choice, length)->GetText());
            std::vector<uint8_t> again;
            read->WriteBinary(again);
            EXPECT_EQ(again, written) << "choice " << choice << ", length " << length;
        }
    }
}

TEST_F(ConversationFileTest, BinaryRecordsAreTheFileLayoutsAndCutLongStrings) {
    const std::vector<uint8_t> file = FixtureBytes("version6.cnv");
    Conversation conversation;
    ASSERT_TRUE(conversation.ReadBinary(file, "version6.cnv"));
    std::vector<uint8_t> records;
    for (const auto& [id, entry] : conversation.Entries()) {
        entry->WriteBinary(records);
    }
    // Has to be asserted first: if the records were longer than the file, the subtraction below
    // would go before the start of the vector.
    ASSERT_LT(records.size(), file.size());
    // The reader and writer could agree with each other and both be wrong, so the records are
    // compared here with bytes from a fixture file rather than with the writer's own output.
    EXPECT_TRUE(std::equal(records.begin(), records.end(), file.end() - std::ssize(records)))
        << "the entries are the file's last records, in id order";

    ConversationLine longer;
    // 300 characters do not fit; the writer keeps the first 255, and the record must still read
    // back in step.
    longer.SetText(std::string(300, 'x'), 0);
    std::vector<uint8_t> cut;
    longer.WriteBinary(cut);
    conversation.version = 6;
    ConversationLine read;
    read.owner = &conversation;
    ByteReader reader(cut);
    reader.U32();
    ASSERT_TRUE(read.ReadBinary(reader));
    EXPECT_EQ(read.GetText(), std::string(255, 'x'));
}

// The text form, with blanks opening lines after numbers and an empty line
// after a number, in LF or CRLF line ends.
std::string TextConversation(const std::string& end) {
    // Two speakers come first, then four entries. The first entry is type 0 with id 1, one more
    // number, three strings and the next id 2. The lone 5 uses up one of the four without any
    // fields after it. The choice with id 2 ends with next id 3, a count of 3 and the answers 1, 4
    // and 99.
    const std::vector<std::string> lines = {"2",         "8",     "  Thael", "3",
                                            "",          "Smith",  // speakers
                                            "4",                   // entries
                                            "0",         "1",     "1",       "   Hello  there",
                                            "ShowHello", "",      "2",
                                            "5",  // another type, alone
                                            "1",         "2",     "0",       "",
                                            "Ask",       "Leave", "0",       "3",
                                            "3",         "1",     "4",       "99",
                                            "0",         "4",     "2",       "Bye",
                                            "",          "",      "0"};
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

TEST_F(ConversationFileTest, TextFilesReadAlikeWithLfOrCrLf) {
    for (const char* end : {"\n", "\r\n"}) {
        WriteFile("talk.txt", TextConversation(end));
        Conversation conversation;
        ASSERT_TRUE(conversation.Load("talk.txt")) << "line ends " << (end[1] ? "CRLF" : "LF");
        const SpeakerTable& speakers = conversation.Speakers();
        ASSERT_EQ(speakers.Count(), 2u);
        // Smith has id 3 and Thael id 8, so Smith comes first although the file lists Thael first.
        EXPECT_EQ(speakers.GetByIndex(0)->GetName(), "Smith") << "an empty line after 3 skipped";
        EXPECT_EQ(speakers.GetByIndex(1)->GetName(), "Thael") << "leading blanks dropped";
        EXPECT_EQ(speakers.GetByIndex(1)->FacePicture(), "");
        ASSERT_EQ(conversation.Entries().size(), 3u);
        const ConversationLine* hello = conversation.FindEntry(1);
        EXPECT_EQ(hello->GetText(), "Hello  there");
        EXPECT_EQ(hello->GetShowFunction(), "ShowHello");
        EXPECT_EQ(hello->GetLeaveFunction(), "");
        EXPECT_EQ(hello->nextId, 2u);
        const auto* ask = dynamic_cast<const ConversationChoice*>(conversation.FindEntry(2));
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->GetText(), "Ask") << "the empty text line after a number skipped";
        // The skipped empty line moves every string up by one: the three strings are Ask, Leave
        // and 0, and number reading goes on at the 3 after them. An empty line between strings, as
        // in the first entry, is kept as an empty string instead.
        EXPECT_EQ(ask->GetShowFunction(), "Leave");
        EXPECT_EQ(ask->GetLeaveFunction(), "0");
        EXPECT_EQ(ask->answers, (std::vector<uint32_t>{1, 4, 99}));
        EXPECT_EQ(ask->nextId, 3u);
        EXPECT_EQ(conversation.FindEntry(4)->GetText(), "Bye");
        // The text form carries neither a version nor a plug-in name, so both keep the values of a
        // new conversation.
        EXPECT_EQ(conversation.version, Conversation::kUnreadVersion);
        EXPECT_EQ(conversation.pluginName, "");
    }
}

TEST_F(ConversationFileTest, ATextLineLongerThan255KeepsItsStartAndDropsTheRest) {
    // 300 characters in all. The 45 that don't fit must be consumed up to the line end, or they
    // would be taken for the show function and shift everything after them.
    const std::string longLine = std::string(255, 'a') + std::string(45, 'b');
    WriteFile("long.txt", "0\n1\n0\n7\n3\n" + longLine + "\r\nOnShow\nOnLeave\n9\n");
    Conversation conversation;
    ASSERT_TRUE(conversation.Load("long.txt"));
    const ConversationLine* line = conversation.FindEntry(7);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), std::string(255, 'a'));
    EXPECT_EQ(line->GetShowFunction(), "OnShow");
    EXPECT_EQ(line->GetLeaveFunction(), "OnLeave");
    EXPECT_EQ(line->nextId, 9u);
}

TEST_F(ConversationFileTest, TextFilesWithCountsTheyCannotHoldOrCutShortAreRefused) {
    // One speaker with id 5 and one entry with id 7, whose show and leave functions are empty and
    // whose next id is 0.
    const std::string whole = "1\n5\nThael\n1\n0\n7\n0\nHi\n\n\n0\n";
    struct Case {
        std::string text;
        const char* reason;
    };
    // The counts refused are those of speakers, entries and answers in turn. 4000000000 fits in 32
    // unsigned bits and is refused as a count, while 99999999999 does not fit and is out of range.
    // Taking 6 characters off the whole text stops it after the H of "Hi", and the case after that
    // lacks only the next id.
    const Case cases[] = {
        {"-1\n0\n", "count"},
        {"1\n5\nThael\n-3\n", "count"},
        {"1\n5\nThael\n1\n1\n7\n0\nHi\n\n\n0\n4000000000\n", "count"},
        {"1\n5\nThael\n1\n1\n7\n0\nHi\n\n\n0\n" + std::string(9, '9'), "count"},
        {"", "ends early"},
        {"1\n5\n", "ends early"},
        {whole.substr(0, whole.size() - 6), "ends early"},
        {"1\n5\nThael\n1\n0\n7\n0\nHi\n\n\n", "ends early"},
        {"1\n5\nThael\n1\n0\nseven\n", "number expected"},
        {"1\n5\nThael\n1\n0\n7\n99999999999\n", "out of range"},
    };
    for (const Case& refused : cases) {
        WriteFile("bad.txt", refused.text);
        os::DebugLogCapture log;
        Conversation conversation;
        Fill(conversation);
        EXPECT_FALSE(conversation.Load("bad.txt")) << refused.text;
        // Several of these texts hold a good speaker before the bad part, so the reader may hand
        // over its results only once the whole file has been read.
        ExpectOnlyFill(conversation);
        ASSERT_EQ(log.Lines().size(), 1u) << refused.text;
        EXPECT_NE(log.Lines()[0].find("bad.txt"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find(refused.reason), std::string::npos) << log.Lines()[0];
    }
    // Guards the cases above: if the uncut text were refused too, the shortened one would prove
    // nothing.
    WriteFile("good.txt", whole);
    Conversation conversation;
    EXPECT_TRUE(conversation.Load("good.txt")) << "the whole of the file above";
    EXPECT_EQ(conversation.FindEntry(7)->GetText(), "Hi");
}

TEST_F(ConversationFileTest, TextRecordsReadBackAsWritten) {
    // The header of a file with no speakers and two entries; WriteText adds only the entries, so
    // the test has to supply it.
    std::string text = "0\n2\n";
    for (const bool choice : {false, true}) {
        std::unique_ptr<ConversationLine> entry = EntryWithStrings(choice, 0);
        entry->SetText("Some words", 3);
        entry->SetShowFunction("Shown");
        // The larger id is 4294967294. Read or ordered as a signed number it would be -2 and come
        // before 12, and the text written again would no longer match.
        entry->id = choice ? 0xFFFFFFFEu : 12;
        entry->WriteText(text);
    }
    WriteFile("written.txt", text);
    Conversation conversation;
    ASSERT_TRUE(conversation.Load("written.txt")) << text;
    std::string again = "0\n2\n";
    for (const auto& [id, entry] : conversation.Entries()) {
        entry->WriteText(again);
    }
    EXPECT_EQ(again, text);
}

}  // namespace
}  // namespace velquin
