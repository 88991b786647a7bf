// Posted messages and the queues that hold them until their receiver's next
// world step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "program/world/tables/handle_table.h"

namespace velquin {

struct GameObject;

struct MessageRecord {
    std::optional<std::string> name;
    int32_t param1 = 0;
    int32_t param2 = 0;
};

// Message handles in posting order.
class MessageQueue {
  public:
    MessageQueue() = default;
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Whether any queue holds a handle: while none does, a world step
    // delivers nothing without reading a single queue.
    static bool AnyWaiting() { return waitingInAll_ != 0; }

    // Handle 0 is ignored.
    void Push(uint32_t message);
    // The head's handle; 0 when the queue is empty.
    uint32_t Pop();
    // Pops every handle and removes its message from the current message table.
    void Clear();
    // The waiting handles, head first.
    std::span<const uint32_t> Handles() const {
        return std::span<const uint32_t>(handles_).subspan(head_);
    }

  private:
    // The handles from head_ on are waiting. (An empty vector allocates
    // nothing, and every object has a queue.)
    std::vector<uint32_t> handles_;
    size_t head_ = 0;
    // The handles waiting in every queue there is.
    static inline size_t waitingInAll_ = 0;
};

// Saved form of a message: u32 name length (0 without name), the name through
// the string substitution, u32 param1, u32 param2.
class MessageTable : public HandleTableOf<MessageRecord> {
  public:
    // Stops being the current message table, so that queues destroyed after
    // it never reach into it.
    ~MessageTable() override;

  protected:
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<MessageRecord>& entry) override;
    void SaveEntry(const MessageRecord& entry, SaveBuffer& out) const override;
};

// Saved form of a queue: u32 count, then the message handles from head to
// tail. Destroying a queue removes its waiting messages from the current
// message table.
class MessageQueueTable : public HandleTableOf<MessageQueue> {
  public:
    // The most handles a saved queue may hold.
    static constexpr uint32_t kMaxSavedLength = HandleTable::kMaxCapacity;

    ~MessageQueueTable() override;

  protected:
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<MessageQueue>& entry) override;
    void SaveEntry(const MessageQueue& entry, SaveBuffer& out) const override;
    void DestroyEntry(MessageQueue* entry) override;
};

// Queues the message for the receiver's next step, in the current tables;
// nothing when the receiver or its queue is missing.
void PostMessageToObject(uint32_t receiver, const char* message, int32_t param1, int32_t param2);
// Delivers the object's queued messages in posting order, those posted during
// the delivery included; each leaves the message table before its handler
// runs. Stops when a handle has no message, and at once when a handler
// destroys the object.
void DeliverQueuedMessages(GameObject& object);

}  // namespace velquin
