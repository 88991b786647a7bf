// dump_character <file>: prints a character file in its readable source form
// as the player reads it, or the reader's reason for refusing it on standard
// error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "plugins/player/character/character_file.h"
#include "tools/character/character_source.h"
#include "tools/command_line/command_line.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "dump_character",
        "usage: dump_character <file>\n"
        "Prints a character file section by section in the form make_character reads,\n"
        "up to its END section, as the player reads it.\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    const std::optional<std::vector<uint8_t>> input = velquin::tools::ReadInputBytes(path);
    if (!input) {
        return 1;
    }
    const std::vector<uint8_t>& bytes = *input;
    std::string reason;
    const std::optional<velquin::player::CharacterFile> file =
        velquin::player::ParseCharacterFile(bytes, reason);
    if (!file) {
        std::cerr << path << ": " << reason << "\n";
        return 1;
    }
    std::cout << velquin::tools::FormatCharacterSource(*file);
    return 0;
}
