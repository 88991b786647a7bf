// The readable source of a conversation: "key = value" lines, first the
// conversation's own, then sections for speakers and entries.
//
//   # comment
//   plugin = Town.so
//   start = StartSmithTalk
//
//   [speaker 1]
//   name = Smith
//   face = smith.pcx
//   show-name = yes
//
//   [line 10]
//   speaker = Smith          (a name, or a speaker id; left out: nobody)
//   text = Welcome, #BOLD#stranger#ENDBOLD#!
//   on-show = SmithWaves
//   on-leave = SmithStops
//   next = 11
//
//   [choice 11]
//   answers = 12 13
//   enabled = no
//
// Keys left out keep their empty, zero or default value (entries are enabled,
// names hidden). Values are taken without the blanks around them; a line whose
// first character is '#' is a comment.
#pragma once

#include <string>
#include <string_view>

#include "program/text/conversations/conversation.h"

namespace velquin::tools {

// Fills the empty `conversation` from the source; false, with "line N: " and
// the reason in `error`, for the first line it cannot take.
bool ParseConversationSource(std::string_view source, Conversation& conversation,
                             std::string& error);

}  // namespace velquin::tools
