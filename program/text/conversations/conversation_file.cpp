/*
 * Fetches a conversation file's bytes and passes them to the text or binary reader, chosen by
 * name.
 */
#include <optional>
#include <vector>

#include "program/core/file_bytes.h"
#include "program/text/conversations/conversation.h"

namespace velquin {

bool Conversation::Load(const std::string& fileName) {
    if (IsTextFileName(fileName)) {
        return LoadText(fileName);
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadGameFileBytes(fileName);
    // The test comes first, so without bytes no reader runs and the conversation is untouched.
    return bytes.has_value() && ReadBinary(*bytes, fileName);
}

bool Conversation::LoadText(const std::string& fileName) {
    const std::optional<std::vector<uint8_t>> bytes = ReadGameFileBytes(fileName);
    return bytes.has_value() && ReadText(*bytes, fileName);
}

}  // namespace velquin
