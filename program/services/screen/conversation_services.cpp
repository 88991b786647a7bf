// The conversation services. The first of them acquires the conversation
// manager, whose use the services hold until shut-down; conversations they
// load stay cached with the counts they gave them.
#include "program/core/program_state.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/text/writer/font_table.h"

namespace velquin {
namespace {

ConversationManager& Conversations() {
    ProgramState& program = Program();
    if (program.conversationManager == nullptr) {
        program.conversationManager = AcquireConversationManager();
    }
    return *program.conversationManager;
}

// The cached conversation, or the one loaded now when the name is not empty.
Conversation* FindOrLoad(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    ConversationManager& conversations = Conversations();
    Conversation* found = conversations.Find(name);
    if (found == nullptr && *name != '\0') {
        found = conversations.Load(name);
    }
    return found;
}

ConversationLine* FindEntry(const char* name, int32_t entry) {
    Conversation* conversation = FindOrLoad(name);
    return conversation != nullptr ? conversation->FindEntry(static_cast<uint32_t>(entry))
                                   : nullptr;
}

}  // namespace

Conversation* services::LoadConversation(const char* name, int32_t /*unused*/) {
    return name != nullptr ? Conversations().Load(name) : nullptr;
}

void services::UnloadConversation(const char* name, int32_t /*unused*/) {
    if (name != nullptr) {
        Conversations().Release(name);
    }
}

void services::StartConversation(const char* name, int32_t startEntry, uint32_t font,
                                 int32_t /*unused*/) {
    Conversation* conversation = FindOrLoad(name);
    ProgramModeManager().OpenConversation(conversation, static_cast<uint32_t>(startEntry),
                                          FontWriterOfHandle(font));
}

void services::SetConversationEntryEnabled(const char* name, int32_t entry, int32_t enabled) {
    if (ConversationLine* line = FindEntry(name, entry)) {
        line->enabled = enabled != 0;
    }
}

void services::SetConversationEntryNext(const char* name, int32_t entry, int32_t next) {
    if (ConversationLine* line = FindEntry(name, entry)) {
        line->nextId = static_cast<uint32_t>(next);
    }
}

void services::SetConversationEntryText(const char* name, int32_t entry, const char* text) {
    ConversationLine* line = FindEntry(name, entry);
    if (line != nullptr && text != nullptr) {
        line->SetText(text, line->speaker);
    }
}

}  // namespace velquin
