// make_conversation <source> <file>: writes a binary conversation file
// (version 6) from its readable source.
#include <iostream>
#include <optional>
#include <string_view>

#include "tools/command_line/command_line.h"
#include "tools/conversation/conversation_file_writer.h"
#include "tools/conversation/conversation_source.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_conversation",
        "usage: make_conversation <source> <file>\n"
        "Writes a binary conversation file from its readable source: the plugin and\n"
        "start keys, then [speaker ID] sections (name, face, show-name) and [line ID]\n"
        "or [choice ID] sections (speaker, text, on-show, on-leave, next, enabled,\n"
        "answers). dump_conversation prints the result.\n");
    line.ExpectCount(2, 2);
    const std::string& sourcePath = line.Operand(0);
    const std::string& filePath = line.Operand(1);
    const std::optional<std::string> source = velquin::tools::ReadInputFile(sourcePath);
    if (!source) {
        return 1;
    }
    velquin::Conversation conversation;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    if (velquin::tools::ParseConversationSource(*source, conversation, error)) {
        bytes = velquin::tools::EncodeConversationFile(conversation, error);
    }
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    const std::string_view written(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return velquin::tools::WriteOutputFile(filePath, written) ? 0 : 1;
}
