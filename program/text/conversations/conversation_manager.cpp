/*
 * Shares loaded conversations between users through a map keyed by upper-cased name. Load adds a
 * use and Release takes one away, so the two must be paired; Find and Watch leave the count alone.
 * The free functions manage a single shared manager, which has a user count of its own.
 */
#include "program/text/conversations/conversation_manager.h"

#include <algorithm>
#include <cctype>

#include "program/core/shared_instance.h"

namespace velquin {
namespace {

constexpr std::string_view kConversationFolder = "conversations\\";

SharedInstance<ConversationManager>& Instance() {
    static SharedInstance<ConversationManager> instance;
    return instance;
}

std::string UpperCased(std::string_view name) {
    std::string upper(name);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

Conversation* ConversationManager::Load(std::string_view name) {
    std::string key = UpperCased(name);
    if (auto found = cache_.find(key); found != cache_.end()) {
        ++found->second.useCount;
        return found->second.conversation.get();
    }
    auto conversation = std::make_shared<Conversation>();
    // The second result is ignored on purpose: the conversation is cached even if both attempts
    // fail.
    if (!conversation->Load(key)) {
        conversation->Load(std::string(kConversationFolder) + key);
    }
    // Taken before the move below empties the shared pointer. The conversation itself stays where
    // it is, so the address remains valid until the cache drops it.
    Conversation* loaded = conversation.get();
    cache_.emplace(std::move(key), Cached{1, std::move(conversation)});
    return loaded;
}

Conversation* ConversationManager::Find(std::string_view name) const {
    auto found = cache_.find(UpperCased(name));
    return found != cache_.end() ? found->second.conversation.get() : nullptr;
}

void ConversationManager::Release(std::string_view name) {
    auto found = cache_.find(UpperCased(name));
    // An unknown name stops at the first test. With two uses, the first release leaves 1 and the
    // second erases the entry.
    if (found != cache_.end() && --found->second.useCount <= 0) {
        cache_.erase(found);
    }
}

void ConversationManager::DeleteAll() {
    // Emptied before the conversations go, so that nothing their deletion
    // reaches finds a half-emptied cache.
    std::map<std::string, Cached> deleted;
    deleted.swap(cache_);
}

std::weak_ptr<Conversation> ConversationManager::Watch(const Conversation* conversation) const {
    // Only addresses are compared, so the argument is never dereferenced.
    for (const auto& [name, cached] : cache_) {
        if (cached.conversation.get() == conversation) {
            return cached.conversation;
        }
    }
    return {};
}

int32_t ConversationManager::UseCountOf(std::string_view name) const {
    auto found = cache_.find(UpperCased(name));
    return found != cache_.end() ? found->second.useCount : 0;
}

ConversationManager* AcquireConversationManager() {
    return Instance().Acquire();
}

void ReleaseConversationManager() {
    if (Instance().Release()) {
        Instance().Get()->DeleteAll();
    }
}

ConversationManager* ExistingConversationManager() {
    return Instance().Get();
}

void DeleteAllConversations() {
    // Looks up the manager without acquiring it, so no user is counted.
    if (ConversationManager* manager = ExistingConversationManager()) {
        manager->DeleteAll();
    }
}

}  // namespace velquin
