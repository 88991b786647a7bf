// make_menu <source> <file>: writes a menu file (version 2, or version 1 when
// the source asks for it) from its readable source.
#include <fstream>
#include <iostream>
#include <sstream>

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
    std::ifstream input(sourcePath, std::ios::binary);
    if (!input) {
        std::cerr << sourcePath << ": cannot be read\n";
        return 1;
    }
    std::ostringstream source;
    source << input.rdbuf();
    velquin::MenuFile menu;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    if (velquin::tools::ParseMenuSource(source.str(), menu, error)) {
        bytes = velquin::tools::EncodeMenuFile(menu, menu.version, error);
    }
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    std::ofstream output(filePath, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes->data()),
                 static_cast<std::streamsize>(bytes->size()));
    output.close();
    if (!output) {
        std::cerr << filePath << ": cannot be written\n";
        return 1;
    }
    return 0;
}
