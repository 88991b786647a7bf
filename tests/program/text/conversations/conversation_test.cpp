/*
 * Checks how a conversation keeps its entries and how a speaker table orders its speakers, without
 * any files. Entries and speakers draw new ids from two counters that are shared between objects,
 * so the fixture resets both before each test. Adding an explicit id that is higher raises the
 * counter past it, and the first holder of an id wins over later ones.
 */
#include "program/text/conversations/conversation.h"

#include <gtest/gtest.h>

#include <memory>

namespace velquin {
namespace {

// The entry takes a number from the counter when it is made, even though its id is replaced at
// once; the expected counter values below depend on that.
std::unique_ptr<ConversationLine> Line(uint32_t id, const char* text) {
    auto line = std::make_unique<ConversationLine>();
    line->id = id;
    line->SetText(text, 0);
    return line;
}

class ConversationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEntryCounter();
        ResetSpeakerCounter();
    }
};

TEST_F(ConversationTest, AnEntryWhoseIdIsTakenIsDroppedAndTheFirstStays) {
    Conversation conversation;
    conversation.AddEntry(Line(4, "first"), false);
    conversation.AddEntry(Line(4, "second"), false);
    ASSERT_EQ(conversation.Entries().size(), 1u);
    EXPECT_EQ(conversation.FindEntry(4)->GetText(), "first");
    // Adding an entry also sets its owner, which reading a binary record relies on.
    EXPECT_EQ(conversation.FindEntry(4)->owner, &conversation);
    EXPECT_EQ(conversation.LastEntryId(), 4u);
}

TEST_F(ConversationTest, LinkingLeadsTheEntryAddedLastOnAndIdsRaiseTheCounter) {
    Conversation conversation;
    conversation.AddEntry(Line(0, "zero"), false);
    // Passing true makes the entry added before this one lead to it, so entry 0 gets the next id
    // 7.
    conversation.AddEntry(Line(7, "seven"), true);
    EXPECT_EQ(NextEntryId(), 8u) << "raised past the id added";
    conversation.AddEntry(Line(3, "three"), true);
    EXPECT_EQ(NextEntryId(), 9u) << "the new entry took 8; a lower id lowers nothing";
    // Entry 0 was added first and has the lowest id, yet it is passed over.
    EXPECT_EQ(conversation.FirstEntryId(), 7u) << "the first non-zero id";
    EXPECT_EQ(conversation.LastEntryId(), 3u);
    EXPECT_EQ(conversation.FindEntry(0)->nextId, 7u);
    EXPECT_EQ(conversation.FindEntry(7)->nextId, 3u);
    EXPECT_EQ(conversation.FindEntry(3)->nextId, 0u);
}

TEST_F(ConversationTest, SpeakersAreNamedByTheirPositionInAscendingIdOrder) {
    SpeakerTable speakers;
    // As a signed number this id would be negative and sort before 5.
    speakers.AddSpeakerWithId(0x80000000u, "high", true, "face");
    speakers.AddSpeakerWithId(5, "five", false, "");
    speakers.AddSpeakerWithId(5, "again", true, "other");
    ASSERT_EQ(speakers.Count(), 2u);
    EXPECT_EQ(speakers.GetByIndex(0)->GetName(), "five");
    EXPECT_EQ(speakers.GetByIndex(1)->GetName(), "high") << "ids compare unsigned";
    EXPECT_EQ(speakers.GetByIndex(2), nullptr) << "a position at the count names nobody";
    // The value returned is the counter after the call. The new speaker itself gets 0x80000001,
    // one past the highest id, as the look-up below shows.
    EXPECT_EQ(speakers.AddSpeaker("next"), 0x80000002) << "the counter rose past the ids";
    EXPECT_EQ(speakers.FindById(0x80000001u)->GetName(), "next");
}

}  // namespace
}  // namespace velquin
