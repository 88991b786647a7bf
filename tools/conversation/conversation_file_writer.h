// The whole binary conversation file, in the newest version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/text/conversations/conversation.h"

namespace velquin::tools {

inline constexpr int kConversationFileVersion = 6;
// The counts are bytes, and the entry count is one more than the entries.
inline constexpr size_t kMostConversationSpeakers = 255;
inline constexpr size_t kMostConversationEntries = 254;

// "conv", version 6, the plug-in and its start function, the speakers and the
// entries in id order; strings are cut to 255 bytes. Nothing, with the reason
// in `error`, when there are more speakers or entries than the file can count.
std::optional<std::vector<uint8_t>> EncodeConversationFile(const Conversation& conversation,
                                                           std::string& error);

}  // namespace velquin::tools
