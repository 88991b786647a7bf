/*
 * Keeps posted messages as records in a message table, with their handles in the receiver's queue
 * until delivery. PostMessageToObject adds the record and pushes its handle; DeliverQueuedMessages
 * pops the handles in order, takes each record out of the table and calls the handler with a copy.
 * Both work on the current world tables, whose contents a handler may replace by loading a game.
 * The queues share one count of waiting handles, so whatever adds or drops a handle has to adjust
 * it.
 */
#include "program/world/objects/message_queue.h"

#include "plugins/include/game_object.h"
#include "program/core/saved_file.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {

MessageQueue::~MessageQueue() {
    // Handles still waiting leave the shared count with their queue; otherwise AnyWaiting would
    // stay true with nothing left to deliver.
    waitingInAll_ -= handles_.size() - head_;
}

void MessageQueue::Push(uint32_t message) {
    if (message != 0) {
        handles_.push_back(message);
        ++waitingInAll_;
    }
}

uint32_t MessageQueue::Pop() {
    if (head_ == handles_.size()) {
        return 0;
    }
    const uint32_t message = handles_[head_++];
    --waitingInAll_;
    // The popped handles go once they are half the vector, so that a queue
    // that never quite empties does not grow.
    if (head_ * 2 >= handles_.size()) {
        // With three handles, the first Pop only moves head_ to 1 (2 < 3); the second moves it to
        // 2 (4 >= 3), erases two and leaves the last at index 0.
        handles_.erase(handles_.begin(), handles_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    return message;
}

void MessageQueue::Clear() {
    MessageTable* messages = CurrentWorldTables().messages;
    // Pops even without a message table, so that the shared count still falls.
    for (uint32_t message = Pop(); message != 0; message = Pop()) {
        if (messages != nullptr) {
            messages->Remove(message);
        }
    }
}

MessageTable::~MessageTable() {
    if (CurrentWorldTables().messages == this) {
        CurrentWorldTables().messages = nullptr;
    }
}

bool MessageTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<MessageRecord>& entry) {
    std::string name;
    uint32_t param1 = 0;
    uint32_t param2 = 0;
    if (!ReadScrambledText(in, name) || !ReadU32(in, param1) || !ReadU32(in, param2)) {
        return false;
    }
    entry = std::make_unique<MessageRecord>();
    // An absent name and an empty one are both saved as length 0, so both load as no name.
    if (!name.empty()) {
        entry->name = std::move(name);
    }
    entry->param1 = static_cast<int32_t>(param1);
    entry->param2 = static_cast<int32_t>(param2);
    return true;
}

void MessageTable::SaveEntry(const MessageRecord& entry, SaveBuffer& out) const {
    out.ScrambledText(entry.name ? std::string_view(*entry.name) : std::string_view());
    out.U32(static_cast<uint32_t>(entry.param1));
    out.U32(static_cast<uint32_t>(entry.param2));
}

MessageQueueTable::~MessageQueueTable() {
    // Emptied here because virtual calls made after this destructor no longer reach this class's
    // DestroyEntry.
    Clear();
}

bool MessageQueueTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<MessageQueue>& entry) {
    uint32_t count = 0;
    if (!ReadU32(in, count) || count > kMaxSavedLength) {
        return false;
    }
    auto queue = std::make_unique<MessageQueue>();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t message = 0;
        if (!ReadU32(in, message)) {
            // The partly filled queue is destroyed on return, which takes its handles back out of
            // the shared count.
            return false;
        }
        queue->Push(message);
    }
    entry = std::move(queue);
    return true;
}

void MessageQueueTable::SaveEntry(const MessageQueue& entry, SaveBuffer& out) const {
    out.U32(static_cast<uint32_t>(entry.Handles().size()));
    for (uint32_t message : entry.Handles()) {
        out.U32(message);
    }
}

void MessageQueueTable::DestroyEntry(MessageQueue* entry) {
    // Deleting alone would correct the count but leave the queue's messages in the message table.
    entry->Clear();
    delete entry;
}

void PostMessageToObject(uint32_t receiver, const char* message, int32_t param1, int32_t param2) {
    const WorldTables& tables = CurrentWorldTables();
    if (tables.objects == nullptr || tables.queues == nullptr || tables.messages == nullptr) {
        return;
    }
    const GameObject* object = tables.objects->Get(receiver);
    // Found before the record is made, so that no message enters the table without a queue to hold
    // its handle.
    MessageQueue* queue = object != nullptr ? tables.queues->Get(object->messageQueue) : nullptr;
    if (queue == nullptr) {
        return;
    }
    auto record = std::make_unique<MessageRecord>();
    if (message != nullptr) {
        record->name = message;
    }
    record->param1 = param1;
    record->param2 = param2;
    queue->Push(tables.messages->Add(std::move(record)));
}

void DeliverQueuedMessages(GameObject& object) {
    if (!MessageQueue::AnyWaiting()) {
        return;
    }
    ObjectWatch watch(&object);
    while (watch.Alive()) {
        const WorldTables& tables = CurrentWorldTables();
        // Looked up again each round, since the handler just called may have changed the tables or
        // the queue.
        MessageQueue* queue =
            tables.queues != nullptr ? tables.queues->Get(object.messageQueue) : nullptr;
        if (queue == nullptr || tables.messages == nullptr) {
            return;
        }
        const uint32_t handle = queue->Pop();
        const MessageRecord* record = tables.messages->Get(handle);
        if (record == nullptr) {
            return;
        }
        // Removed before the handler runs: a handler that loads a saved game
        // leaves that game's own message under this handle.
        const MessageRecord message = *record;
        tables.messages->Remove(handle);
        CallMessageHandler(&object, message.name ? message.name->c_str() : nullptr, message.param1,
                           message.param2);
    }
}

}  // namespace velquin
