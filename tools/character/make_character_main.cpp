// make_character <source> <file>: writes a character file from its readable
// source.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/character/character_file_writer.h"
#include "tools/character/character_source.h"
#include "tools/command_line/command_line.h"

// Builds a character file from its source by giving CompileSourceFile a callback that parses and
// then encodes. Both steps write their reason to the same error string, which CompileSourceFile
// prints after the source's path.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_character",
        "usage: make_character <source> <file>\n"
        "Writes a character file (picture offsets and level table) from its readable\n"
        "source: one \"NAME = values\" line per section, in file order. The format is\n"
        "described in tools/character/character_source.h; dump_character prints the result.\n");
    line.ExpectCount(2, 2);
    return velquin::tools::CompileSourceFile(
        line.Operand(0), line.Operand(1),
        [](const std::string& source, std::string& error) -> std::optional<std::vector<uint8_t>> {
            const auto file = velquin::tools::ParseCharacterSource(source, error);
            // Encoding runs only on a source that parsed; otherwise the parser's reason stays in
            // error and nullopt is passed on.
            return file ? velquin::tools::EncodeCharacterFile(*file, error) : std::nullopt;
        });
}
