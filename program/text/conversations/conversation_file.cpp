#include "program/text/conversations/conversation.h"

namespace velquin {

// The readers of the binary and text forms come next; until then no file is
// read and every conversation stays as it was.
bool Conversation::Load(const std::string& /*fileName*/) {
    return false;
}

bool Conversation::LoadText(const std::string& /*fileName*/) {
    return false;
}

}  // namespace velquin
