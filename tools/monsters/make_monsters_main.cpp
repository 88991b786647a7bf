// make_monsters <source> <folder>: writes the type table "monsters.cfg" and
// one stats file "<name>.cfg" per monster type into the folder, from their
// readable source.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/monsters/monster_files_writer.h"
#include "tools/monsters/monster_source.h"

namespace {

// Views the bytes as characters without copying them; the view is used only during the call, while
// `bytes` is alive.
bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return velquin::tools::WriteOutputFile(
        path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

// The whole source is parsed before the first file is written, so a refused line leaves the folder
// untouched.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_monsters",
        "usage: make_monsters <source> <folder>\n"
        "Writes the monster type table monsters.cfg and each type's stats file\n"
        "<name>.cfg into the folder, from one line per type of the readable source\n"
        "(described in tools/monsters/monster_source.h); dump_monsters prints them.\n");
    line.ExpectCount(2, 2);
    const std::optional<std::string> source = velquin::tools::ReadInputFile(line.Operand(0));
    if (!source) {
        return 1;
    }
    std::string error;
    const auto entries = velquin::tools::ParseMonsterSource(*source, error);
    if (!entries) {
        std::cerr << line.Operand(0) << ": " << error << "\n";
        return 1;
    }
    const std::filesystem::path folder = line.Operand(1);
    // The names can be joined to the folder as they are, because ParseMonsterSource refuses path
    // separators and repeated names.
    for (const velquin::tools::MonsterEntry& entry : *entries) {
        if (!Write(folder / (entry.name + ".cfg"), velquin::tools::EncodeStatsFile(entry.stats))) {
            return 1;
        }
    }
    // Written last, once every stats file it lists has been written. If one of those fails, the
    // program ends with 1 and the table is not written, though earlier stats files remain.
    return Write(folder / "monsters.cfg", velquin::tools::EncodeTypeTable(*entries)) ? 0 : 1;
}
