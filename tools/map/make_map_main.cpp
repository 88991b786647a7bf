// make_map <source.json> <file.map>: converts a Tiled JSON map source.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/map/map_writer.h"
#include "tools/map/tiled_map.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_map <source.json> <file.map>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
    if (source.is_discarded()) {
        std::fprintf(stderr, "make_map: %s is not JSON\n", argv[1]);
        return 1;
    }
    std::string error;
    const std::optional<velquin::MapFile> map = velquin::tools::ConvertTiledMap(source, error);
    if (!map) {
        std::fprintf(stderr, "make_map: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!velquin::tools::SaveMapFile(*map, argv[2])) {
        std::fprintf(stderr, "make_map: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
