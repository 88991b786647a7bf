// Posted messages: delivery in posting order within the receiver's step,
// objects that destroy themselves while their queue is delivered, queues that
// take their waiting messages with them, and the saved form of both tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "program/world/objects/message_queue.h"
#include "tests/program/world/probe_fixture.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::kFirst;
using testing::LoadTableBytes;
using testing::U32Bytes;

using Lines = std::vector<std::string>;

// The world's names, objects, messages and queues, as a saved game holds them.
std::string SavedWorld(const testing::WorldSet& world) {
    return testing::WrittenBytes([&world](SaveBuffer& out) {
        world.names.Save(out);
        world.objects.Save(out);
        world.messages.Save(out);
        world.queues.Save(out);
    });
}

// Loads a SavedWorld as a saved game is loaded: the objects go first, while
// their kinds still find every table.
bool LoadWorld(testing::WorldSet& world, const std::string& bytes) {
    world.objects.Clear();
    return testing::ReadFromBytes(bytes, [&world](ByteReader& in) {
        return world.names.Load(in) && world.objects.Load(in) && world.messages.Load(in) &&
               world.queues.Load(in);
    });
}

class Messages : public testing::ProbeTest {
  protected:
    MessageTable& messages() { return fixture_.world.messages; }
    MessageQueueTable& queues() { return fixture_.world.queues; }
    // The handle of the next message waiting for the object.
    uint32_t NextWaiting(uint32_t object) {
        return queues().Get(objects().Get(object)->messageQueue)->Handles().front();
    }
};

TEST(MessageQueue, PopsInPushOrderWhilePushesAndPopsInterleave) {
    MessageQueue queue;
    std::vector<uint32_t> popped;
    uint32_t next = 1;
    for (int round = 0; round < 20; ++round) {
        for (int push = 0; push < 3; ++push) {
            queue.Push(next++);
        }
        popped.push_back(queue.Pop());
        popped.push_back(queue.Pop());
    }
    EXPECT_EQ(queue.Handles().size(), 20u);
    EXPECT_EQ(queue.Handles().front(), 41u);
    while (const uint32_t handle = queue.Pop()) {
        popped.push_back(handle);
    }
    std::vector<uint32_t> expected(60);
    std::iota(expected.begin(), expected.end(), 1u);
    EXPECT_EQ(popped, expected);
    EXPECT_TRUE(queue.Handles().empty());
}

TEST_F(Messages, PostedMessagesArriveInPostingOrderBeforeTheReceiversCalc) {
    const uint32_t probe = CreateProbe("");
    services().PostObjectMessage(probe, "A", 1, 10);
    services().PostObjectMessage(probe, "B", 2, 20);
    services().PostObjectMessage(probe, "C", 3, 30);
    EXPECT_EQ(messages().LiveCount(), 3u);
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst message 31 COLLISIONRECT 0 0", "ProbeFirst message 31 A 1 10",
                     "ProbeFirst message 31 B 2 20", "ProbeFirst message 31 C 3 30",
                     "ProbeFirst calc 31"}));
    EXPECT_EQ(messages().LiveCount(), 0u);
}

TEST_F(Messages, AMessageWithoutNameArrivesWithoutName) {
    const uint32_t probe = CreateProbe("");
    services().PostObjectMessage(probe, nullptr, 4, 5);
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst)[1], "ProbeFirst message 31 (null) 4 5");
}

TEST_F(Messages, PostingToAMissingObjectOrQueueStoresNothing) {
    const uint32_t probe = CreateProbe("");
    const uint32_t queueless = CreateProbe("");
    services().ReleaseMessageQueue(objects().Get(queueless)->messageQueue);
    for (uint32_t receiver : {0u, probe - 5, queueless, HandleTable::kMaxCapacity}) {
        services().PostObjectMessage(receiver, "LOST", 0, 0);
        EXPECT_EQ(messages().LiveCount(), 0u) << receiver;
    }
}

TEST_F(Messages, ReleasingAQueueRemovesItsWaitingMessages) {
    const uint32_t probe = CreateProbe("");
    const uint32_t other = CreateProbe("");
    services().PostObjectMessage(probe, "A", 0, 0);
    services().PostObjectMessage(probe, "B", 0, 0);
    services().PostObjectMessage(other, "KEPT", 0, 0);
    services().ReleaseMessageQueue(objects().Get(probe)->messageQueue);
    EXPECT_EQ(messages().LiveCount(), 1u);
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(
        TakeLog(kFirst),
        (Lines{"ProbeFirst message 30 COLLISIONRECT 0 0", "ProbeFirst message 31 COLLISIONRECT 0 0",
               "ProbeFirst message 30 KEPT 0 0", "ProbeFirst calc 30", "ProbeFirst calc 31"}));
}

// The kind releases its queue in its Destroy, while the delivery of that very
// queue is under way: the rest of the queue goes with it, undelivered.
TEST_F(Messages, AnObjectDestroyedByItsOwnMessageTakesTheRestOfItsQueue) {
    const uint32_t doomed = CreateProbe("die-on-ping");
    const uint32_t next = CreateProbe("");
    services().PostObjectMessage(doomed, "PING", 0, 1);
    services().PostObjectMessage(doomed, "AFTER", 0, 2);
    services().PostObjectMessage(next, "NEXT", 0, 3);
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst), (Lines{"ProbeFirst message 30 COLLISIONRECT 0 0",
                                      "ProbeFirst message 31 COLLISIONRECT 0 0",
                                      "ProbeFirst message 30 NEXT 0 3", "ProbeFirst calc 30",
                                      "ProbeFirst message 31 PING 0 1", "ProbeFirst destroy 31"}));
    EXPECT_FALSE(objects().IsLive(doomed));
    EXPECT_EQ(messages().LiveCount(), 0u);
    EXPECT_EQ(queues().LiveCount(), 1u);
}

TEST_F(Messages, AWaitingMessageSurvivesASaveAndArrivesInTheFirstStepAfterLoading) {
    const uint32_t probe = CreateProbe("");
    services().PostObjectMessage(probe, "WAKE", 7, -8);
    const std::string saved = SavedWorld(fixture_.world);
    ASSERT_FALSE(saved.empty());
    objects().Clear();
    ASSERT_EQ(messages().LiveCount(), 0u);
    EXPECT_TRUE(LoadWorld(fixture_.world, saved));
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst), (Lines{"ProbeFirst message 31 COLLISIONRECT 0 0",
                                      "ProbeFirst message 31 WAKE 7 -8", "ProbeFirst calc 31"}));
}

// The world and the saved form that a "RELOAD" message loads into it.
struct Reload {
    testing::WorldSet* world = nullptr;
    std::string saved;
};

Reload& PendingReload() {
    static Reload reload;
    return reload;
}

// A message handler that loads a saved world on "RELOAD", as a kind's handler
// may load a saved game.
int32_t ReloadOnMessage(GameObject* /*object*/, const char* message, int32_t /*sender*/,
                        MessageValue /*value*/) {
    if (message != nullptr && std::strcmp(message, "RELOAD") == 0) {
        EXPECT_TRUE(LoadWorld(*PendingReload().world, PendingReload().saved));
    }
    return 0;
}

// The message being delivered and the saved game's waiting one share a
// handle: delivery must not remove the loaded one once the handler is done.
TEST_F(Messages, AHandlerThatLoadsASavedGameKeepsThatGamesWaitingMessages) {
    const uint32_t probe = CreateProbe("");
    services().PostObjectMessage(probe, "WAKE", 7, -8);
    const uint32_t wake = NextWaiting(probe);
    PendingReload() = {&fixture_.world, SavedWorld(fixture_.world)};
    objects().Update();  // delivers "WAKE": its handle is free again
    services().PostObjectMessage(probe, "RELOAD", 0, 0);
    ASSERT_EQ(NextWaiting(probe), wake);
    objects().Get(probe)->message = ReloadOnMessage;
    TakeLog(kFirst);

    objects().Update();
    EXPECT_EQ(messages().LiveCount(), 1u);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst destroy 31", "ProbeFirst message 31 COLLISIONRECT 0 0",
                     "ProbeFirst message 31 WAKE 7 -8", "ProbeFirst calc 31"}));
    EXPECT_EQ(messages().LiveCount(), 0u);
    PendingReload() = {};
}

// A world whose message table goes before its queue table: the queues find no
// current message table and free only themselves.
TEST(MessageTables, QueuesOutlivingTheirMessageTableLeaveItAlone) {
    const WorldTables saved = CurrentWorldTables();
    auto messages = std::make_unique<MessageTable>();
    MessageQueueTable queues;
    CurrentWorldTables().messages = messages.get();
    auto queue = std::make_unique<MessageQueue>();
    queue->Push(messages->Add(std::make_unique<MessageRecord>()));
    queues.Add(std::move(queue));
    messages.reset();
    EXPECT_EQ(CurrentWorldTables().messages, nullptr);
    queues.Clear();
    EXPECT_EQ(queues.LiveCount(), 0u);
    CurrentWorldTables() = saved;
}

TEST(MessageQueue, PopsInPushOrderIgnoringHandle0) {
    MessageQueue queue;
    queue.Push(5);
    queue.Push(0);
    queue.Push(3);
    EXPECT_EQ(queue.Pop(), 5u);
    EXPECT_EQ(queue.Pop(), 3u);
    EXPECT_EQ(queue.Pop(), 0u);
}

// The step skips delivery while no queue anywhere holds a handle, so every
// way a handle enters or leaves a queue counts.
TEST(MessageQueue, AnyWaitingFollowsTheHandlesOfEveryQueue) {
    ASSERT_FALSE(MessageQueue::AnyWaiting());
    auto first = std::make_unique<MessageQueue>();
    MessageQueue second;
    first->Push(0);
    EXPECT_FALSE(MessageQueue::AnyWaiting());
    first->Push(4);
    second.Push(6);
    second.Push(7);
    EXPECT_EQ(first->Pop(), 4u);
    EXPECT_TRUE(MessageQueue::AnyWaiting());
    first.reset();
    EXPECT_EQ(second.Pop(), 6u);
    EXPECT_TRUE(MessageQueue::AnyWaiting());
    EXPECT_EQ(second.Pop(), 7u);
    EXPECT_FALSE(MessageQueue::AnyWaiting());
    second.Push(8);
    {
        MessageQueue dropped;
        dropped.Push(9);
    }
    EXPECT_EQ(second.Pop(), 8u);
    EXPECT_FALSE(MessageQueue::AnyWaiting());
}

// Both tables of a world as a saved game holds them: the messages, then the
// queues.
class SavedMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = CurrentWorldTables();
        CurrentWorldTables().messages = &messages_;
        CurrentWorldTables().queues = &queues_;
    }
    void TearDown() override {
        queues_.Clear();
        CurrentWorldTables() = saved_;
    }

    // Messages 31 "PING" (1, -2) and 30 without name (7, 0); queue 31 holds
    // 31 then 30, queue 30 is empty.
    void FillGoldenWorld() {
        messages_.Add(std::make_unique<MessageRecord>(MessageRecord{"PING", 1, -2}));
        messages_.Add(std::make_unique<MessageRecord>(MessageRecord{std::nullopt, 7, 0}));
        auto queue = std::make_unique<MessageQueue>();
        queue->Push(31);
        queue->Push(30);
        queues_.Add(std::move(queue));
        queues_.Add(std::make_unique<MessageQueue>());
    }

    std::string SavedBytes() const {
        return testing::WrittenBytes([this](SaveBuffer& out) {
            messages_.Save(out);
            queues_.Save(out);
        });
    }

    bool LoadBytes(const std::string& bytes) {
        return testing::ReadFromBytes(
            bytes, [this](ByteReader& in) { return messages_.Load(in) && queues_.Load(in); });
    }

    static std::string GoldenBytes() {
        std::ifstream file(VELQUIN_SOURCE_DIR "/tests/program/world/objects/golden/messages.bin",
                           std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    MessageTable messages_;
    MessageQueueTable queues_;

  private:
    WorldTables saved_;
};

TEST_F(SavedMessages, SaveByteForByteAsTheGoldenFile) {
    FillGoldenWorld();
    const std::string golden = GoldenBytes();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SavedBytes(), golden);
}

TEST_F(SavedMessages, LoadTheGoldenFileBack) {
    ASSERT_TRUE(LoadBytes(GoldenBytes()));
    ASSERT_NE(messages_.Get(31), nullptr);
    EXPECT_EQ(messages_.Get(31)->name, "PING");
    EXPECT_EQ(messages_.Get(31)->param2, -2);
    ASSERT_NE(messages_.Get(30), nullptr);
    EXPECT_FALSE(messages_.Get(30)->name.has_value());
    ASSERT_NE(queues_.Get(31), nullptr);
    const std::span<const uint32_t> waiting = queues_.Get(31)->Handles();
    EXPECT_EQ(std::vector<uint32_t>(waiting.begin(), waiting.end()),
              (std::vector<uint32_t>{31, 30}));
    EXPECT_TRUE(queues_.Get(30)->Handles().empty());
    EXPECT_EQ(SavedBytes(), GoldenBytes());
}

std::string TableOfOne(const std::string& entry) {
    return U32Bytes(32) + U32Bytes(1) + U32Bytes(31) + entry;
}

TEST_F(SavedMessages, DamagedEntriesFailTheLoadAndLeaveTheTables) {
    FillGoldenWorld();
    const std::string before = SavedBytes();
    const std::string damagedMessages[] = {
        TableOfOne(U32Bytes(3) + "ab"),                                // name cut short
        TableOfOne(U32Bytes(1) + std::string(1, '\0') + U32Bytes(0)),  // zero byte in the name
        TableOfOne(U32Bytes(0) + U32Bytes(1)),                         // param2 missing
    };
    for (const std::string& bytes : damagedMessages) {
        EXPECT_FALSE(LoadTableBytes(messages_, bytes));
        EXPECT_EQ(SavedBytes(), before);
    }
    const std::string damagedQueues[] = {
        TableOfOne(U32Bytes(2) + U32Bytes(9)),  // second handle missing
        TableOfOne(U32Bytes(MessageQueueTable::kMaxSavedLength + 1)),
    };
    for (const std::string& bytes : damagedQueues) {
        EXPECT_FALSE(LoadTableBytes(queues_, bytes));
        EXPECT_EQ(SavedBytes(), before);
    }
}

}  // namespace
}  // namespace velquin
