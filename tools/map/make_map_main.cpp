// make_map <source.json> <file.map>: converts a Tiled JSON map source.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/command_line/command_line.h"
#include "tools/map/map_writer.h"
#include "tools/map/tiled_map.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "make_map",
                                           "usage: make_map <source.json> <file.map>\n");
    line.ExpectCount(2, 2);
    const char* sourcePath = line.Operand(0).c_str();
    const char* mapPath = line.Operand(1).c_str();
    std::ifstream in(sourcePath);
    const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
    if (source.is_discarded()) {
        std::fprintf(stderr, "make_map: %s is not JSON\n", sourcePath);
        return 1;
    }
    std::string error;
    const std::optional<velquin::MapFile> map = velquin::tools::ConvertTiledMap(source, error);
    if (!map) {
        std::fprintf(stderr, "make_map: %s: %s\n", sourcePath, error.c_str());
        return 1;
    }
    if (!velquin::tools::SaveMapFile(*map, mapPath)) {
        std::fprintf(stderr, "make_map: cannot write %s\n", mapPath);
        return 1;
    }
    return 0;
}
