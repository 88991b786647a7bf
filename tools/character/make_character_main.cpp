// make_character <source> <file>: writes a character file from its readable
// source.
#include <iostream>
#include <optional>
#include <string_view>

#include "tools/character/character_file_writer.h"
#include "tools/character/character_source.h"
#include "tools/command_line/command_line.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_character",
        "usage: make_character <source> <file>\n"
        "Writes a character file (picture offsets and level table) from its readable\n"
        "source: one \"NAME = values\" line per section, in file order. The format is\n"
        "described in tools/character/character_source.h; dump_character prints the result.\n");
    line.ExpectCount(2, 2);
    const std::string& sourcePath = line.Operand(0);
    const std::string& filePath = line.Operand(1);
    const std::optional<std::string> source = velquin::tools::ReadInputFile(sourcePath);
    if (!source) {
        return 1;
    }
    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    if (const auto file = velquin::tools::ParseCharacterSource(*source, error)) {
        bytes = velquin::tools::EncodeCharacterFile(*file, error);
    }
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    const std::string_view written(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return velquin::tools::WriteOutputFile(filePath, written) ? 0 : 1;
}
