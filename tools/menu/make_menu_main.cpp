// make_menu <source> <file>: writes a menu file (version 2, or version 1 when
// the source asks for it) from its readable source.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/menu/menu_file_writer.h"
#include "tools/menu/menu_source.h"

// Takes exactly two operands, the source and the file, and hands them to CompileSourceFile
// together with the step that turns source text into bytes.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_menu",
        "usage: make_menu <source> <file>\n"
        "Writes a menu file from its readable source: the menu's keys (version,\n"
        "background, library, enter, calc, draw, exit, pointer, music, cd-track), then\n"
        "[font LABEL], [picture LABEL], [text] and [button] sections in list order.\n"
        "The format is described in tools/menu/menu_source.h; dump_menu prints the result.\n");
    line.ExpectCount(2, 2);
    return velquin::tools::CompileSourceFile(
        line.Operand(0), line.Operand(1),
        [](const std::string& source, std::string& error) -> std::optional<std::vector<uint8_t>> {
            // Parsing fills the menu, including its version, and that version then selects the
            // layout to encode. If either step fails, the result is empty and the error string
            // holds the reason.
            velquin::MenuFile menu;
            if (!velquin::tools::ParseMenuSource(source, menu, error)) {
                return std::nullopt;
            }
            return velquin::tools::EncodeMenuFile(menu, menu.version, error);
        });
}
