// make_map [--kinds FILE]... <source.json> <file.map>: converts a Tiled JSON
// map source, with the kinds tables that declare its objects' kinds.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/command_line/command_line.h"
#include "tools/map/map_writer.h"
#include "tools/map/tiled_map.h"

namespace {

using velquin::tools::CommandLine;
using velquin::tools::KindDeclaration;
using velquin::tools::Kinds;

const char kUsage[] =
    "usage: make_map [--kinds FILE]... <source.json> <file.map>\n"
    "Converts a map saved by Tiled (orthogonal, fixed size, 16x16 tiles, CSV\n"
    "layer data, embedded tilesets) into a map file.\n"
    "  --kinds FILE    a kinds table, kept beside its plug-in (such as\n"
    "                  plugins/standard/standard.kinds): the kinds that the\n"
    "                  plug-in declares and their parameters in order (\"kind\n"
    "                  CreateChest\", then lines such as \"integer XPos\" or\n"
    "                  \"text AnimName\"); give one for each plug-in whose kinds\n"
    "                  the map's objects name\n"
    "Each object's type must be a declared kind, and its properties exactly that\n"
    "kind's parameters (int or bool for integers, string or file for texts);\n"
    "they are written in the declared order. Isometric, staggered, hexagonal\n"
    "and infinite maps, flipped or rotated tiles and rotated objects are refused.\n";

// Adds the kinds of one table; false after saying what is wrong.
bool AddKindsTable(const std::string& path, Kinds& kinds, std::vector<std::string>& tableOfKind) {
    // Adds to both lists in step: `tableOfKind[i]` is the path that declared `kinds[i]`, which
    // lets a clash name the other table.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "make_map: cannot read %s\n", path.c_str());
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    const std::optional<Kinds> table = velquin::tools::ParseKindsTable(text, error);
    if (!table) {
        std::fprintf(stderr, "make_map: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    for (const KindDeclaration& kind : *table) {
        // ParseKindsTable has already refused repeats within one table, so a match here comes from
        // a table added earlier. Giving the same table twice is refused as well, at its first
        // kind.
        const auto known = std::find_if(kinds.begin(), kinds.end(), [&](const KindDeclaration& k) {
            return k.createName == kind.createName;
        });
        if (known != kinds.end()) {
            const std::string& other = tableOfKind[static_cast<size_t>(known - kinds.begin())];
            std::fprintf(stderr, "make_map: %s: kind %s is declared in %s too\n", path.c_str(),
                         kind.createName.c_str(), other.c_str());
            // Kinds of this table added before the clash stay in the lists, so the caller must not
            // go on with them; main ends here.
            return false;
        }
        kinds.push_back(kind);
        tableOfKind.push_back(path);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line(argc, argv, "make_map", kUsage, {"--kinds"});
    const std::vector<std::string>& arguments = line.Arguments();
    std::vector<std::string> kindsPaths;
    size_t next = 0;
    // Options are taken in pairs from the front. For "--kinds a --kinds b s.json m.map", `next`
    // goes 0, 2, 4, and the two arguments left are the source and the map. An option after the
    // source is not taken here and makes the count below wrong.
    for (; next < arguments.size() && arguments[next] == "--kinds"; next += 2) {
        kindsPaths.push_back(line.Operand(next + 1));
    }
    if (arguments.size() - next != 2) {
        line.Refuse("wanted <source.json> and <file.map> after the options");
    }
    const std::string& sourcePath = line.Operand(next);
    const std::string& mapPath = line.Operand(next + 1);
    Kinds kinds;
    std::vector<std::string> tableOfKind;
    // The tables are loaded before the source, because the conversion needs the full set of kinds
    // to check and order each object's properties.
    for (const std::string& path : kindsPaths) {
        if (!AddKindsTable(path, kinds, tableOfKind)) {
            return 1;
        }
    }
    std::ifstream in(sourcePath);
    // The null is for no callback, and the false turns off exceptions: text that does not parse
    // comes back as a discarded value, which the next check catches.
    const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
    if (source.is_discarded()) {
        std::fprintf(stderr, "make_map: %s is not JSON\n", sourcePath.c_str());
        return 1;
    }
    std::string error;
    // Works wholly in memory. The map file is not opened until this has succeeded, so a source
    // that is refused leaves an earlier map file as it was.
    const std::optional<velquin::MapFile> map =
        velquin::tools::ConvertTiledMap(source, kinds, error);
    if (!map) {
        std::fprintf(stderr, "make_map: %s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    // The parameter order fixed by the kinds tables is already in the converted map; saving only
    // turns it into bytes.
    if (!velquin::tools::SaveMapFile(*map, mapPath)) {
        std::fprintf(stderr, "make_map: cannot write %s\n", mapPath.c_str());
        return 1;
    }
    return 0;
}
