// The text conversation reader on any bytes: a refused file leaves the
// conversation as it was, and one that is read holds only lines of at most
// 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "program/text/conversations/conversation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::Conversation conversation;
    conversation.Speakers().AddSpeakerWithId(1, "before", false, "");
    if (!conversation.ReadText(std::span<const uint8_t>(data, size), "fuzz.txt")) {
        if (!conversation.Entries().empty() || conversation.Speakers().Count() != 1) {
            std::abort();
        }
        return 0;
    }
    for (const auto& [id, entry] : conversation.Entries()) {
        if (entry->GetText().size() > 255 || entry->GetShowFunction().size() > 255 ||
            entry->GetLeaveFunction().size() > 255 || !entry->enabled) {
            std::abort();
        }
    }
    return 0;
}
