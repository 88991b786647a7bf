// make_menu <source> <file>: writes a menu file (version 2, or version 1 when
// the source asks for it) from its readable source.
#include <iostream>
#include <optional>
#include <string_view>

#include "tools/command_line/command_line.h"
#include "tools/menu/menu_file_writer.h"
#include "tools/menu/menu_source.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_menu",
        "usage: make_menu <source> <file>\n"
        "Writes a menu file from its readable source: the menu's keys (version,\n"
        "background, library, enter, calc, draw, exit, pointer, music, cd-track), then\n"
        "[font LABEL], [picture LABEL], [text] and [button] sections in list order.\n"
        "The format is described in tools/menu/menu_source.h; dump_menu prints the result.\n");
    line.ExpectCount(2, 2);
    const std::string& sourcePath = line.Operand(0);
    const std::string& filePath = line.Operand(1);
    const std::optional<std::string> source = velquin::tools::ReadInputFile(sourcePath);
    if (!source) {
        return 1;
    }
    velquin::MenuFile menu;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    if (velquin::tools::ParseMenuSource(*source, menu, error)) {
        bytes = velquin::tools::EncodeMenuFile(menu, menu.version, error);
    }
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    const std::string_view written(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return velquin::tools::WriteOutputFile(filePath, written) ? 0 : 1;
}
