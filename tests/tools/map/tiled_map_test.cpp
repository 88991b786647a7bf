/*
 * Turns Tiled's JSON sources into map files and checks the result from several sides. A small town
 * goes through the converter, the writer and the reader, and is then loaded into a Map whose dump
 * and grid queries are compared with known values. The sample town ties the pictures shown in
 * Tiled to the names stored in the map. The last test damages a fresh copy of the small town in
 * one way per case and expects a refusal with a message. The tests share no changing state, so
 * they can run in any order.
 */
#include "tools/map/tiled_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "program/world/maps/map.h"
#include "tests/tools/map/tiled_sources.h"
#include "tools/map/map_dump.h"
#include "tools/map/map_writer.h"

namespace velquin {
namespace {

using nlohmann::json;
using testing::Chest;
using testing::Converted;
using testing::Grid;
using testing::SampleSource;
using testing::SmallTown;

// Image names in the sample source are relative to this folder, so they are joined to it before
// the files are looked up.
const std::filesystem::path kSampleMaps = std::filesystem::path(VELQUIN_SOURCE_DIR) / "sample/maps";
using testing::SampleKinds;
using testing::TileObject;

TEST(TiledMap, ASmallTownConvertsAndDumpsTopLayerFirst) {
    const MapFile file = Converted(SmallTown());
    std::optional<MapFile> read = ReadMapFile(tools::WriteMapFile(file));
    ASSERT_TRUE(read);
    // This comparison has to come before the map is loaded, since the load moves the contents out
    // of the optional.
    EXPECT_EQ(*read, file);
    Map map(nullptr);
    map.Load(std::move(*read));
    const std::string dump = tools::DumpMap(map);
    // Layers are listed from 2 down to 0, and the contents of the ground layer follow its heading.
    // An entry may be just the start of a dump line, as the canopy's and the ground's are.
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
    // Each search starts where the last match ended. That checks the order as well as the presence
    // of the lines, and lets other output stand between them.
    size_t from = 0;
    for (const std::string& line : inOrder) {
        const size_t at = dump.find(line, from);
        // The test must stop here on a miss: adding to npos would wrap around and give the next
        // search a meaningless start.
        ASSERT_NE(at, std::string::npos) << line << "\n" << dump;
        from = at + line.size();
    }
}

// Queries take pixels, and a cell is 16 pixels wide and high, so 5 * 16, 8 * 16 asks for column 5,
// row 8, on the path. Likewise 17 * 16, 4 * 16 is column 17, row 4, in the pond, whose material 3
// is the one the dump shows for water.npx.
TEST(TiledMap, FillsGridsFromTilesShapesAndAttributes) {
    Map map(nullptr);
    map.Load(Converted(SmallTown()));
    // The path on row 8 is stone with attribute 1; the pond is water, solid, on rows 3 to 5.
    EXPECT_EQ(map.GetMaterialAt(5 * 16, 8 * 16, 0), 2);
    EXPECT_EQ(map.GetTileAttribute(5 * 16, 8 * 16, 0), 1);
    EXPECT_EQ(map.GetMaterialAt(17 * 16, 4 * 16, 0), 3);
    EXPECT_EQ(map.GetCollisionShape(17 * 16, 4 * 16, 0), 1);
    EXPECT_EQ(map.GetCollisionShape(15 * 16, 4 * 16, 0), 4);
    // A cell away from path and pond, where no collision shape may appear.
    EXPECT_EQ(map.GetCollisionShape(2 * 16, 2 * 16, 0), 0);
    EXPECT_EQ(map.GetCollisionShape(2 * 16, 2 * 16, 1), 0);
}

// The value of a Tiled custom property, null when there is none.
json PropertyOf(const json& element, const std::string& name) {
    // An element without properties yields an empty array, so the loop is skipped and the result
    // is null.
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
    const json source = SampleSource();
    std::vector<std::string> engineNames;
    int valueTilesets = 0;
    for (const json& tileset : source.at("tilesets")) {
        const json& tiles = tileset.at("tiles");
        // A tileset without the property gives null, which is not equal to true, so it is taken as
        // a tileset of pictures.
        if (PropertyOf(tileset, "values") == true) {
            ++valueTilesets;
            // The sixteen tiles stand for the values 0 to 15. The id must equal the position, and
            // tile 3 must show values/value3.png, so that what is seen in Tiled is the value that
            // is stored.
            ASSERT_EQ(tiles.size(), 16u);
            for (size_t id = 0; id < tiles.size(); ++id) {
                EXPECT_EQ(tiles[id].at("id"), id);
                const std::string image = "values/value" + std::to_string(id) + ".png";
                EXPECT_EQ(tiles[id].at("image"), image);
                EXPECT_TRUE(std::filesystem::is_regular_file(kSampleMaps / image)) << image;
            }
            // Value tiles carry no engine picture, so they are kept out of the names compared with
            // the map's images below.
            continue;
        }
        for (const json& tile : tiles) {
            const std::string image = tile.at("image");
            EXPECT_EQ(std::filesystem::path(image).extension(), ".png") << image;
            EXPECT_TRUE(std::filesystem::is_regular_file(kSampleMaps / image)) << image;
            const json name = PropertyOf(tile, "name");
            // Checked before the name is stored, because converting a json value that is not a
            // string to std::string throws.
            ASSERT_TRUE(name.is_string()) << image << " has no engine name";
            engineNames.push_back(name);
        }
    }
    EXPECT_EQ(valueTilesets, 1);
    const MapFile file = Converted(source);
    // The sizes must agree before the loop indexes both lists. Images are expected in the order of
    // the tilesets and, within each, of the tiles.
    ASSERT_EQ(file.images.size(), engineNames.size());
    for (size_t i = 0; i < engineNames.size(); ++i) {
        EXPECT_EQ(file.images[i].name, engineNames[i]);
    }
}

TEST(TiledMap, RefusesSourcesItCannotConvert) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        // Words the message must hold, such as the object and the parameter.
        std::vector<std::string> mentions = {};
    };
    // The flip and rotation cases set one of the top four bits of a tile number and keep the
    // number below it: 0x80000000 | 1 is tile 1 flipped across. The bits are tried in different
    // grids, and the message must give the grid, column and row.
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
        {"isometric", [](json& s) { s["orientation"] = "isometric"; }, {"isometric"}},
        {"staggered", [](json& s) { s["orientation"] = "staggered"; }, {"staggered"}},
        {"hexagonal", [](json& s) { s["orientation"] = "hexagonal"; }, {"hexagonal"}},
        {"infinite", [](json& s) { s["infinite"] = true; }, {"infinite"}},
        {"tile flipped across",
         [](json& s) { Grid(s, "tiles")["data"][1] = 0x80000000u | 1u; },
         {"tiles", "column 1, row 0", "flipped"}},
        {"tile flipped upside down",
         [](json& s) {
             json& data = Grid(s, "tiles")["data"];
             // Cells are stored row by row, so the index equal to the width is the first cell of
             // the second row. In this map of 24 columns, index 24 is column 0, row 1, as the
             // message must say.
             data[s["width"].get<size_t>()] = 0x40000000u | data[0].get<uint32_t>();
         },
         {"tiles", "column 0, row 1"}},
        {"shape rotated",
         [](json& s) {
             json& data = Grid(s, "shapes")["data"];
             data[0] = 0x20000000u | data[0].get<uint32_t>();
         },
         {"shapes", "column 0, row 0"}},
        {"hexagonal rotation bit",
         [](json& s) { Grid(s, "attributes")["data"][2] = 0x10000000u | 5u; },
         {"attributes", "column 2, row 0"}},
        {"flipped tile object",
         [](json& s) {
             json& tree = TileObject(s);
             // The tree keeps its own tile number under the added bit, so the flip is the one
             // thing wrong with it.
             tree["gid"] = 0x80000000u | tree["gid"].get<uint32_t>();
         },
         {"flipped"}},
        {"rotated tile object", [](json& s) { TileObject(s)["rotation"] = 90; }, {"rotated"}},
        {"rotated object",
         [](json& s) { Chest(s)["rotation"] = 45.5; },
         {"\"old chest\"", "rotated"}},
    };
    for (const Case& c : cases) {
        // A new copy for each case, since the damage is done in place.
        json source = SmallTown();
        c.damage(source);
        std::string error;
        EXPECT_FALSE(tools::ConvertTiledMap(source, SampleKinds(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        for (const std::string& word : c.mentions) {
            EXPECT_NE(error.find(word), std::string::npos) << c.what << ": " << error;
        }
    }
}

}  // namespace
}  // namespace velquin
