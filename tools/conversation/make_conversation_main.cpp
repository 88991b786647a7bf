// make_conversation <source> <file>: writes a binary conversation file
// (version 6) from its readable source.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/conversation/conversation_file_writer.h"
#include "tools/conversation/conversation_source.h"

// Only the step from source text to file bytes is defined here; both paths go to
// CompileSourceFile, whose result is the exit status.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_conversation",
        "usage: make_conversation <source> <file>\n"
        "Writes a binary conversation file from its readable source: the plugin and\n"
        "start keys, then [speaker ID] sections (name, face, show-name) and [line ID]\n"
        "or [choice ID] sections (speaker, text, on-show, on-leave, next, enabled,\n"
        "answers). dump_conversation prints the result.\n");
    line.ExpectCount(2, 2);
    // The callback answers with the finished bytes, or with nothing and the reason in error.
    // Parser and encoder share that one string, and the encoder runs only after the parser has
    // succeeded.
    return velquin::tools::CompileSourceFile(
        line.Operand(0), line.Operand(1),
        [](const std::string& source, std::string& error) -> std::optional<std::vector<uint8_t>> {
            // The parser expects an empty conversation, so each call makes its own.
            velquin::Conversation conversation;
            if (!velquin::tools::ParseConversationSource(source, conversation, error)) {
                return std::nullopt;
            }
            return velquin::tools::EncodeConversationFile(conversation, error);
        });
}
