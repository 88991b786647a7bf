// dump_menu <file>: prints a menu file of any version as the program reads
// it, or the reader's reason for refusing it on standard error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "tools/command_line/command_line.h"
#include "tools/menu/menu_dump.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "dump_menu",
        "usage: dump_menu <file>\n"
        "Prints a menu file of any version field by field, as the program reads it.\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    const std::optional<std::vector<uint8_t>> input = velquin::tools::ReadInputBytes(path);
    if (!input) {
        return 1;
    }
    const std::vector<uint8_t>& bytes = *input;
    const os::DebugLogCapture log;
    const std::optional<velquin::MenuFile> menu = velquin::ReadMenuFile(bytes, path);
    for (const std::string& note : log.Lines()) {
        std::cerr << note << "\n";
    }
    if (!menu) {
        return 1;
    }
    std::cout << velquin::tools::FormatMenu(*menu);
    return 0;
}
