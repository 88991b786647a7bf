// A conversation as a readable graph: where it came from, its plug-in, its
// speakers by position and its entries by id with every field, naming the
// ids that lead nowhere.
#pragma once

#include <string>
#include <string_view>

#include "program/text/conversations/conversation.h"

namespace velquin::tools {

// `form` says what the conversation was read from ("text", "binary").
std::string FormatConversation(const Conversation& conversation, std::string_view form);

}  // namespace velquin::tools
