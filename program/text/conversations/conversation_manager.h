// The program's cache of loaded conversations, by name (letter case ignored)
// with a use count each. A name that names no readable file is cached as an
// empty conversation, so that it is not looked up again until DeleteAll.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "program/text/conversations/conversation.h"

namespace velquin {

class ConversationManager {
  public:
    ConversationManager() = default;
    virtual ~ConversationManager() { DeleteAll(); }
    ConversationManager(const ConversationManager&) = delete;
    ConversationManager& operator=(const ConversationManager&) = delete;

    // The cached conversation with one more use, or a new one read from the
    // upper-cased name, else from "conversations\" and that name, cached with
    // one use whether or not either read.
    Conversation* Load(std::string_view name);
    // The cached conversation; the count stays. Null when not cached.
    Conversation* Find(std::string_view name) const;
    // One use less; at none the conversation is deleted and its name forgotten.
    void Release(std::string_view name);
    // Deletes every cached conversation, whatever its count.
    void DeleteAll();

    // A reference that lapses when the cached conversation is deleted; empty
    // when the conversation is not in the cache.
    std::weak_ptr<Conversation> Watch(const Conversation* conversation) const;
    // The uses counted for the name; 0 when not cached.
    int32_t UseCountOf(std::string_view name) const;
    size_t CachedCount() const { return cache_.size(); }

  private:
    struct Cached {
        int32_t useCount = 1;
        std::shared_ptr<Conversation> conversation;
    };

    std::map<std::string, Cached> cache_;
};

// The one manager, made on first use; each call counts one more user.
ConversationManager* AcquireConversationManager();
// One user less; at none every cached conversation is deleted, but the manager
// stays for a later acquisition.
void ReleaseConversationManager();
// The manager when one was made; null before the first acquisition.
ConversationManager* ExistingConversationManager();
// Deletes every cached conversation when a manager exists: the play mode's
// end and the loading of a saved game start from an empty cache.
void DeleteAllConversations();

}  // namespace velquin
