#include "program/text/conversations/conversation_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace velquin {
namespace {

// Marks a conversation, so that a later look-up tells whether it is the same
// one or a new one read again.
void Mark(Conversation& conversation) {
    auto line = std::make_unique<ConversationLine>();
    line->id = 5;
    conversation.AddEntry(std::move(line), false);
}

TEST(ConversationManagerTest, NamesInAnyCaseShareOneCachedConversationAndCountItsUses) {
    ConversationManager manager;
    Conversation* first = manager.Load("Town_Talk");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.Find("TOWN_talk"), first);
    EXPECT_EQ(manager.UseCountOf("town_talk"), 1) << "Find does not count";
    EXPECT_EQ(manager.Load("town_TALK"), first);
    EXPECT_EQ(manager.UseCountOf("Town_Talk"), 2);
    EXPECT_EQ(manager.CachedCount(), 1u);
    EXPECT_EQ(manager.Find("other"), nullptr);
}

TEST(ConversationManagerTest, AMissingNameIsCachedEmptyAndNotLookedUpAgainUntilDeleteAll) {
    ConversationManager manager;
    Conversation* missing = manager.Load("nowhere");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Entries().empty());
    EXPECT_TRUE(missing->pluginName.empty());
    Mark(*missing);
    EXPECT_EQ(manager.Load("NOWHERE")->Entries().size(), 1u) << "the cached one, not read anew";

    manager.DeleteAll();
    EXPECT_EQ(manager.CachedCount(), 0u);
    EXPECT_EQ(manager.Find("nowhere"), nullptr);
    EXPECT_TRUE(manager.Load("nowhere")->Entries().empty()) << "made afresh";
    EXPECT_EQ(manager.UseCountOf("nowhere"), 1) << "whatever the count was before";
}

TEST(ConversationManagerTest, TheLastReleaseDeletesTheConversationAndForgetsItsName) {
    ConversationManager manager;
    Conversation* talk = manager.Load("talk");
    manager.Load("TALK");
    const std::weak_ptr<Conversation> watched = manager.Watch(talk);
    manager.Release("Talk");
    EXPECT_EQ(manager.Find("talk"), talk);
    EXPECT_FALSE(watched.expired());
    manager.Release("unknown");
    EXPECT_EQ(manager.CachedCount(), 1u);
    manager.Release("talk");
    EXPECT_EQ(manager.Find("talk"), nullptr);
    EXPECT_TRUE(watched.expired()) << "deleted, not only forgotten";
    manager.Release("talk");
    EXPECT_EQ(manager.UseCountOf("talk"), 0);
}

TEST(ConversationManagerTest, WatchingLapsesWithDeleteAllAndFindsNothingUncached) {
    ConversationManager manager;
    const std::weak_ptr<Conversation> watched = manager.Watch(manager.Load("talk"));
    Conversation outside;
    EXPECT_TRUE(manager.Watch(&outside).expired());
    EXPECT_FALSE(watched.expired());
    manager.DeleteAll();
    EXPECT_TRUE(watched.expired());
}

TEST(ConversationManagerTest, TheProgramsManagerIsEmptiedAtItsLastReleaseAndStays) {
    ConversationManager* manager = AcquireConversationManager();
    EXPECT_EQ(AcquireConversationManager(), manager);
    manager->Load("talk");
    ReleaseConversationManager();
    EXPECT_NE(manager->Find("talk"), nullptr) << "one user is left";
    ReleaseConversationManager();
    EXPECT_EQ(manager->CachedCount(), 0u);
    EXPECT_EQ(ExistingConversationManager(), manager);
    EXPECT_EQ(AcquireConversationManager(), manager);
    manager->Load("talk");
    DeleteAllConversations();
    EXPECT_EQ(manager->CachedCount(), 0u);
    ReleaseConversationManager();
}

}  // namespace
}  // namespace velquin
