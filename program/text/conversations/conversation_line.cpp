/*
 * Creates entries and draws their default ids from one counter shared by all conversations, which
 * is pushed past ids that arrive from elsewhere.
 */
#include "program/text/conversations/conversation_line.h"

namespace velquin {

namespace {
uint32_t entryCounter = 1;
}  // namespace

uint32_t NextEntryId() {
    return entryCounter;
}

void RaiseEntryCounterAbove(uint32_t id) {
    // With the counter at 4, id 9 moves it to 10, while id 2 leaves it alone.
    if (id >= entryCounter) {
        entryCounter = id + 1;
    }
}

void ResetEntryCounter() {
    entryCounter = 1;
}

ConversationLine::ConversationLine() : id(entryCounter++) {}

std::unique_ptr<ConversationLine> MakeConversationEntry(int32_t type) {
    switch (static_cast<EntryType>(type)) {
        case EntryType::kLine:
            return std::make_unique<ConversationLine>();
        case EntryType::kChoice:
            return std::make_unique<ConversationChoice>();
    }
    return nullptr;
}

void ConversationLine::SetText(std::string_view text, uint32_t speakerPosition) {
    text_ = text;
    speaker = speakerPosition;
}

}  // namespace velquin
