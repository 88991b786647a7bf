// map_dump <file.map>: prints a map file's contents.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "program/world/maps/map.h"
#include "tools/map/map_dump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_dump <file.map>\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "map_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    std::optional<velquin::MapFile> read = velquin::ReadMapFile(bytes);
    if (!read) {
        std::fprintf(stderr, "map_dump: %s is not a sound map file\n", argv[1]);
        return 1;
    }
    velquin::Map map(nullptr);
    map.Load(std::move(*read));
    std::fputs(velquin::tools::DumpMap(map).c_str(), stdout);
    return 0;
}
