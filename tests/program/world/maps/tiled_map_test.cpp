/*
 * Checks the conversion of Tiled JSON maps into the engine's map format. Good sources go through
 * Converted, and the result is written, read back and compared, or loaded into a Map and asked for
 * its dump and grids. The sample town is also checked as a source, for picture files and engine
 * names. Damaged copies of the small town go straight to the converter, which has to refuse them
 * with an error text.
 */
#include "tools/map/tiled_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "program/world/maps/map.h"
#include "tools/map/map_dump.h"
#include "tools/map/map_writer.h"

namespace velquin {
namespace {

using nlohmann::json;

const std::filesystem::path kSampleMaps = std::filesystem::path(VELQUIN_SOURCE_DIR) / "sample/maps";

// A missing or malformed file makes json::parse throw, which fails the calling test; no empty
// document is returned.
json SourceAt(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// A town of 24 by 16 tiles in two layers, with a tree picture and a chest; its
// tiles name their pictures by file name alone.
json SmallTown() {
    return SourceAt(std::filesystem::path(VELQUIN_SOURCE_DIR) /
                    "tests/program/world/maps/small_town.json");
}

MapFile Converted(const json& source) {
    std::string error;
    // A failed conversion is reported here with its error text, and the caller goes on with an
    // empty MapFile. ASSERT_TRUE cannot be used, because it needs a function that returns void.
    std::optional<MapFile> map = tools::ConvertTiledMap(source, error);
    EXPECT_TRUE(map) << error;
    return map.value_or(MapFile{});
}

TEST(TiledMap, ASmallTownConvertsAndDumpsTopLayerFirst) {
    const MapFile file = Converted(SmallTown());
    std::optional<MapFile> read = ReadMapFile(tools::WriteMapFile(file));
    ASSERT_TRUE(read);
    // Compared before the move below, which gives the contents of read away to the map.
    EXPECT_EQ(*read, file);
    Map map(nullptr);
    map.Load(std::move(*read));
    const std::string dump = tools::DumpMap(map);
    const std::vector<std::string> inOrder = {
        "size 24 x 16 tiles",
        "music \"town.mid\"",
        "art set \"town\"",
        "plug-in \"standard.dll\"",
        "image 2: \"water.npx\" blit 0 material 3",
        "layer 2 (extra top layer): \"\" parallax 1 1 clamp 1 raise 0 no grids",
        "layer 1: \"canopy\" parallax 0.5 0.5 clamp 1",
        "layer 0: \"ground\"",
        "picture \"tree.pcx\" at 128 48 kind 1 y-sort -8",
        "object CreateChest \"old chest\"",
        "ChestName = \"old chest\"",
        "NumContents = 1",
    };
    // The search resumes after the end of the last match, so the fragments must appear in the
    // listed order while other text may stand between them. A dump that began with layer 0 would
    // fail at "layer 1".
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = dump.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << "\n" << dump;
        from = at + line.size();
    }
}

TEST(TiledMap, FillsGridsFromTilesShapesAndAttributes) {
    Map map(nullptr);
    map.Load(Converted(SmallTown()));
    // The path on row 8 is stone with attribute 1; the pond is water, solid, on rows 3 to 5.
    EXPECT_EQ(map.GetMaterialAt(5 * 16, 8 * 16, 0), 2);
    // Positions are in pixels and the last argument is the layer: column 5, row 8 is asked for as
    // 80, 128 on layer 0.
    EXPECT_EQ(map.GetTileAttribute(5 * 16, 8 * 16, 0), 1);
    EXPECT_EQ(map.GetMaterialAt(17 * 16, 4 * 16, 0), 3);
    EXPECT_EQ(map.GetCollisionShape(17 * 16, 4 * 16, 0), 1);
    // Column 15 on the same row carries shape 4, unlike the pond's 1, so shapes other than plain
    // solid must come through too.
    EXPECT_EQ(map.GetCollisionShape(15 * 16, 4 * 16, 0), 4);
    EXPECT_EQ(map.GetCollisionShape(2 * 16, 2 * 16, 0), 0);
    EXPECT_EQ(map.GetCollisionShape(2 * 16, 2 * 16, 1), 0);
}

// The value of a Tiled custom property, null when there is none.
json PropertyOf(const json& element, const std::string& name) {
    // An element without properties yields an empty array here, so the loop does not run and null
    // is returned.
    for (const json& property : element.value("properties", json::array())) {
        if (property.at("name") == name) {
            return property.at("value");
        }
    }
    return nullptr;
}

// Tiled opens the sample town with its pictures: every tile names its PNG
// source beside the map, and the engine's picture in its "name" property.
TEST(TiledMap, TheSampleTownShowsItsSourcePicturesInTiledAndNamesTheEnginesInTheMap) {
    const json source = SourceAt(kSampleMaps / "town.json");
    std::vector<std::string> engineNames;
    int valueTilesets = 0;
    for (const json& tileset : source.at("tilesets")) {
        const json& tiles = tileset.at("tiles");
        // A tileset without this property gives null, which is not equal to true, and so counts as
        // a picture tileset.
        if (PropertyOf(tileset, "values") == true) {
            ++valueTilesets;
            ASSERT_EQ(tiles.size(), 16u);
            for (size_t id = 0; id < tiles.size(); ++id) {
                EXPECT_EQ(tiles[id].at("id"), id);
                // The picture number follows the tile id: id 7 must show values/value7.png.
                EXPECT_EQ(tiles[id].at("image"), "values/value" + std::to_string(id) + ".png");
            }
            // Value tiles add no engine name, so the converted image list must have no entries for
            // them either.
            continue;
        }
        for (const json& tile : tiles) {
            const std::string image = tile.at("image");
            EXPECT_EQ(std::filesystem::path(image).extension(), ".png") << image;
            EXPECT_TRUE(std::filesystem::is_regular_file(kSampleMaps / image)) << image;
            const json name = PropertyOf(tile, "name");
            // Stops before the conversion to a string below, which would throw on null.
            ASSERT_TRUE(name.is_string()) << image << " has no engine name";
            engineNames.push_back(name);
        }
    }
    EXPECT_EQ(valueTilesets, 1);
    const MapFile file = Converted(source);
    // The sizes must agree before the loop indexes images. The order counts as well: tilesets as
    // listed, then the tiles within them.
    ASSERT_EQ(file.images.size(), engineNames.size());
    for (size_t i = 0; i < engineNames.size(); ++i) {
        EXPECT_EQ(file.images[i].name, engineNames[i]);
    }
}

TEST(TiledMap, RefusesSourcesItCannotConvert) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
    };
    // The small town's top layers are groups that hold the tile layers, hence the nested "layers"
    // paths. Erasing one of its 24 x 16 = 384 cells leaves 383, which no longer fits the map size.
    const Case cases[] = {
        {"external tileset",
         [](json& s) {
             s["tilesets"][0] = {{"firstgid", 1}, {"source", "t.tsx"}};
         }},
        {"tile layer at the top", [](json& s) { s["layers"][0]["type"] = "tilelayer"; }},
        {"wrong cell count", [](json& s) { s["layers"][0]["layers"][0]["data"].erase(0); }},
        {"tile size", [](json& s) { s["tilewidth"] = 32; }},
        {"art set with a folder", [](json& s) { s["properties"][0]["value"] = "art/town"; }},
        {"unknown tile", [](json& s) { s["layers"][0]["layers"][0]["data"][0] = 99; }},
        {"no map size", [](json& s) { s.erase("width"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a refusal can only come from that case's own damage.
        json source = SmallTown();
        c.damage(source);
        std::string error;
        EXPECT_FALSE(tools::ConvertTiledMap(source, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace velquin
