#include "program/text/conversations/conversation_line.h"

namespace velquin {

namespace {
uint32_t entryCounter = 1;
}  // namespace

uint32_t NextEntryId() {
    return entryCounter;
}

void RaiseEntryCounterAbove(uint32_t id) {
    if (id >= entryCounter) {
        entryCounter = id + 1;
    }
}

void ResetEntryCounter() {
    entryCounter = 1;
}

ConversationLine::ConversationLine() : id(entryCounter++) {}

void ConversationLine::SetText(std::string_view text, uint32_t speakerPosition) {
    text_ = text;
    speaker = speakerPosition;
}

}  // namespace velquin
