// make_character <source> <file>: writes a character file from its readable
// source.
#include <fstream>
#include <iostream>
#include <optional>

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
