// dump_monsters <folder>: prints the folder's type table "monsters.cfg" and
// each type's stats file in the readable source form, as the monsters read
// them, or the reader's reason for refusing one on standard error.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "plugins/include/scramble.h"
#include "plugins/standard/monster/making/monster_files.h"
#include "tools/command_line/command_line.h"
#include "tools/monsters/monster_source.h"

namespace {

namespace fs = std::filesystem;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const fs::path& path) {
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        std::cerr << path.string() << ": cannot be read\n";
    }
    return file;
}

// The entry of the record with its stats file; false, with the reason on
// standard error, when the file is missing or refused.
bool ReadEntry(const fs::path& folder, velquin::tools::MonsterEntry& entry) {
    const fs::path path = folder / (entry.name + ".cfg");
    const File file = Open(path);
    if (file == nullptr) {
        return false;
    }
    std::string reason;
    auto stats = velquin::monster::ReadStatsFile(file.get(), velquin::ScrambleString, reason);
    if (!stats) {
        std::cerr << path.string() << ": " << reason << "\n";
        return false;
    }
    entry.stats = std::move(*stats);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "dump_monsters",
        "usage: dump_monsters <folder>\n"
        "Prints the folder's monsters.cfg and the stats file of each of its types in\n"
        "the form make_monsters reads, up to the record that ends the table.\n");
    line.ExpectCount(1, 1);
    const fs::path folder = line.Operand(0);
    const fs::path tablePath = folder / "monsters.cfg";
    const File table = Open(tablePath);
    if (table == nullptr) {
        return 1;
    }
    std::vector<velquin::tools::MonsterEntry> entries;
    velquin::monster::TypeRecord record;
    std::string reason;
    velquin::monster::TableRead read = velquin::monster::TableRead::kRecord;
    bool whole = true;
    while (whole && (read = velquin::monster::ReadTypeRecord(table.get(), velquin::ScrambleString,
                                                             record, reason)) ==
                        velquin::monster::TableRead::kRecord) {
        velquin::tools::MonsterEntry entry{record.type, record.name, {}};
        whole = ReadEntry(folder, entry);
        if (whole) {
            entries.push_back(std::move(entry));
        }
    }
    std::cout << velquin::tools::FormatMonsterSource(entries);
    if (read == velquin::monster::TableRead::kDamaged) {
        std::cerr << tablePath.string() << ": " << reason << "\n";
        return 1;
    }
    return whole ? 0 : 1;
}
