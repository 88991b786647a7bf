// map_dump <file.map>: prints a map file's contents.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "program/world/maps/map.h"
#include "tools/command_line/command_line.h"
#include "tools/map/map_dump.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "map_dump", "usage: map_dump <file.map>\n");
    // Settles the count before the operand is read.
    line.ExpectCount(1, 1);
    const char* path = line.Operand(0).c_str();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "map_dump: cannot open %s\n", path);
        return 1;
    }
    // Binary mode and a whole read keep positions in `bytes` equal to positions in the file, so
    // the offset in the message below can be looked up in a hex editor.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    velquin::MapFileRefusal refusal;
    std::optional<velquin::MapFile> read = velquin::ReadMapFile(bytes, &refusal);
    if (!read) {
        std::fprintf(stderr, "map_dump: %s: damaged at byte %zu\n", path, refusal.offset);
        return 1;
    }
    velquin::Map map(nullptr);
    // The contents are moved into the map, so `read` must not be used after this.
    map.Load(std::move(*read));
    std::fputs(velquin::tools::DumpMap(map).c_str(), stdout);
    return 0;
}
