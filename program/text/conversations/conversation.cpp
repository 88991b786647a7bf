/*
 * Stores entries by id and tracks the first and last ids, so that a new entry can be linked behind
 * its predecessor.
 */
#include "program/text/conversations/conversation.h"

#include <utility>

namespace velquin {

void Conversation::AddEntry(std::unique_ptr<ConversationLine> entry, bool link) {
    entry->owner = this;
    const uint32_t id = entry->id;
    if (link) {
        // Must run before lastId_ changes: adding 8 after 5 sets entry 5's nextId to 8.
        if (ConversationLine* last = FindEntry(lastId_)) {
            last->nextId = id;
        }
    }
    entries_.try_emplace(id, std::move(entry));
    lastId_ = id;
    if (firstId_ == 0) {
        firstId_ = id;
    }
    RaiseEntryCounterAbove(id);
}

ConversationLine* Conversation::FindEntry(uint32_t id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second.get();
}

void Conversation::Clear() {
    entries_.clear();
    speakers_.Clear();
}

}  // namespace velquin
