// dump_conversation <file>: prints a conversation file, binary of any version
// or text, as the program reads it, with what the reader noted on standard
// error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "tools/command_line/command_line.h"
#include "tools/conversation/conversation_dump.h"

// The exit status is 1 when the bytes cannot be loaded and when the reader rejects them. In the
// second case its notes are still printed, but no dump follows.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "dump_conversation",
        "usage: dump_conversation <file>\n"
        "A name containing \".txt\" is read as a text conversation, any other as a\n"
        "binary one, as the program reads them.\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    const std::optional<std::vector<uint8_t>> input = velquin::tools::ReadInputBytes(path);
    if (!input) {
        return 1;
    }
    const std::vector<uint8_t>& bytes = *input;
    // The name alone picks the reader, not the content, and the same flag later picks the form
    // shown in the dump.
    const bool text = velquin::Conversation::IsTextFileName(path);
    velquin::Conversation conversation;
    // The capture has to exist before the read starts, because the notes printed below are taken
    // from it.
    const os::DebugLogCapture log;
    const bool read =
        text ? conversation.ReadText(bytes, path) : conversation.ReadBinary(bytes, path);
    // The notes go out before the result is tested, so that a failed read is explained too.
    for (const std::string& note : log.Lines()) {
        std::cerr << note << "\n";
    }
    if (!read) {
        return 1;
    }
    const std::string form =
        text ? "text" : "binary, version " + std::to_string(conversation.version);
    std::cout << velquin::tools::FormatConversation(conversation, form);
    return 0;
}
