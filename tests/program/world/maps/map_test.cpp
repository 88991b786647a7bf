/*
 * Checks one map from the file on disk to the questions the game asks about its tiles. Reading
 * finds the file, parses it and hands the result to Load, which puts an extra layer on top and
 * fetches the pictures; a failed read leaves an empty map and a line in the debug log. The later
 * tests skip the disk and give Load a map built in memory, then ask for shapes, attributes,
 * walkable points and images by pixel position. Tiles are 16 pixels wide and high, and a place
 * outside the map or without a grid answers -1, not walkable or null.
 */
#include "program/world/maps/map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "os/system/debug_log.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/world/maps/map_fixtures.h"
#include "tools/map/map_writer.h"

namespace velquin {
namespace {

using testing::EmptyMap;
using testing::FakeArt;
using testing::FilledLayer;
using testing::Image;
using testing::SetCell;
using testing::SolidPicture;

// Writes map files into a temporary game directory, either through the map writer or as raw bytes
// where the content has to be damaged.
class MapReadTest : public testing::TempGameDir {
  protected:
    void WriteMap(const std::string& relative, const MapFile& map) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // A failed assertion here ends this helper alone; the test that called it goes on and
        // fails at its read.
        ASSERT_TRUE(tools::SaveMapFile(map, root_ / relative));
    }
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the test reads it.
        std::ofstream(root_ / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// A map of 4 by 3 tiles with three file layers, which therefore counts 4 once the top layer is
// added.
MapFile TownMap() {
    MapFile map = EmptyMap(4, 3, 3);
    map.conversation = "town.cnv";
    map.midi = "town.mid";
    map.cdTrack = 2;
    map.artSet = "town";
    map.plugins = {"standard.dll"};
    return map;
}

// The name is tried as it stands and then under the maps directory. Letter case does not matter
// and backslashes separate directories, so town.map and maps\town.map both reach Maps/Town.MAP.
TEST_F(MapReadTest, ReadsTheNameItselfOrElseUnderMaps) {
    WriteMap("here.map", TownMap());
    WriteMap("Maps/Town.MAP", TownMap());
    for (const char* name : {"here.map", "town.map", "maps\\town.map"}) {
        Map map(nullptr);
        EXPECT_TRUE(map.Read(name)) << name;
        EXPECT_EQ(map.LayerCount(), 4) << name;
    }
}

TEST_F(MapReadTest, AMissingOrDamagedMapLeavesTheMapEmpty) {
    WriteMap("maps/good.map", TownMap());
    std::vector<uint8_t> damaged = tools::WriteMapFile(TownMap());
    // Half a file starts with a proper magic and version, so the read fails later, in the
    // contents.
    damaged.resize(damaged.size() / 2);
    WriteBytes("maps/damaged.map", damaged);
    std::vector<uint8_t> version2 = tools::WriteMapFile(TownMap());
    // Byte 10 is the low byte of the version, which turns 3 into 2.
    version2[10] = 2;
    WriteBytes("maps/old.map", version2);
    for (const char* name : {"missing.map", "damaged.map", "old.map"}) {
        FakeArt art;
        Map map(&art);
        // A good map is read first, so the failed read has something to throw away: layers, names
        // and pictures must not survive from it.
        ASSERT_TRUE(map.Read("good.map"));
        EXPECT_FALSE(map.Read(name)) << name;
        EXPECT_EQ(map.LayerCount(), 0) << name;
        EXPECT_TRUE(map.Images().empty()) << name;
        EXPECT_TRUE(map.PluginNames().empty()) << name;
        EXPECT_EQ(map.GetCollisionShape(0, 0, 0), -1) << name;
        EXPECT_EQ(art.held, 0) << name;
    }
}

// A map of 1 by 1 tiles without images or layers, laid out by hand: magic at
// byte 0, version at 10, header length at 14, header at 18 (4 empty names with
// their 8 bytes, 3 empty names, a CD track, a plug-in count, or `plugin`),
// then image count, width, height and layer count.
std::vector<uint8_t> HandMadeMap(uint32_t version = 3, const std::string& plugin = "") {
    std::vector<uint8_t> bytes(kMapMagic, kMapMagic + sizeof kMapMagic);
    auto u32 = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    };
    // These 64 bytes are four names of a 4-byte length and 8 bytes each, then three bare lengths
    // and the CD track. With the plug-in count the header is 68 bytes long and ends at byte 86,
    // which puts the image count at 86, the width at 90, the height at 94 and the layer count at
    // 98.
    std::vector<uint8_t> header(4 * 12 + 4 * 4, 0);
    if (!plugin.empty()) {
        // One plug-in, followed by the length of its name. The length is written in a single byte,
        // so a test name has to stay below 256 characters.
        header.insert(header.end(), {1, 0, 0, 0, static_cast<uint8_t>(plugin.size()), 0, 0, 0});
        header.insert(header.end(), plugin.begin(), plugin.end());
    } else {
        header.insert(header.end(), 4, 0);
    }
    u32(version);
    u32(static_cast<uint32_t>(header.size()));
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (uint32_t value : {0u, 1u, 1u, 0u}) {
        u32(value);
    }
    return bytes;
}

TEST_F(MapReadTest, ARefusedMapWritesOneLineNamingItAndTheReason) {
    Map readable(nullptr);
    // The uncut file must read first; then each failure below comes from the one change made to
    // it.
    WriteBytes("maps/whole.map", HandMadeMap());
    ASSERT_TRUE(readable.Read("whole.map"));
    std::vector<uint8_t> notMap = HandMadeMap();
    notMap[0] = 'X';
    std::vector<uint8_t> cutInHeight = HandMadeMap();
    // Leaves two of the four height bytes, so the damage is reported where the height begins, at
    // 94.
    cutInHeight.resize(96);
    std::vector<uint8_t> cutInHeader = HandMadeMap();
    // The header would run to byte 86 but the file stops at 50, so the header as a whole is
    // refused at its start, 18.
    cutInHeader.resize(50);
    std::vector<uint8_t> shortHeader = HandMadeMap();
    // A header of 8 bytes has room for the first name's length at 18, but just 4 bytes remain at
    // 22 for the 8 that follow it.
    shortHeader[14] = 8;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"missing.map", {}, "missing.map: missing or unreadable, also as maps\\missing.map"},
        {"notmap.map", notMap, "notmap.map: not a map file at byte 0"},
        {"old.map", HandMadeMap(2), "old.map: not version 3 at byte 10"},
        {"cut.map", cutInHeight, "cut.map: damaged at byte 94"},
        {"header.map", cutInHeader, "header.map: damaged at byte 18"},
        {"short.map", shortHeader, "short.map: damaged at byte 22"},
        {"outside.map", HandMadeMap(3, "../evil.dll"),
         "outside.map: refused name, a header name is not a plain file name at byte 18"},
    };
    for (const auto& c : cases) {
        // The first case has no bytes and writes no file, which makes it the missing one.
        if (!c.bytes.empty()) {
            WriteBytes(std::string("maps/") + c.name, c.bytes);
        }
        // A new capture for each case, so that the comparison with a single line also rules out a
        // second line for the same map.
        os::DebugLogCapture log;
        Map map(nullptr);
        EXPECT_FALSE(map.Read(c.name)) << c.name;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.name;
    }
}

// File layers keep their index and their settings; the added one comes after them, at index 3
// here.
TEST(Map, KeepsTheFileLayersBelowAnExtraTopLayer) {
    Map map(nullptr);
    MapFile file = TownMap();
    file.layers[2].name = "first record";
    file.layers[2].parallaxX = 0.5f;
    map.Load(file);
    ASSERT_EQ(map.LayerCount(), 4);
    EXPECT_EQ(map.Layer(2).name, "first record");
    // The top layer takes the size of the map, 4 by 3, and neutral values for the rest. The name
    // and the 0.5 given to the last file layer must not leak into it.
    const MapLayer& top = map.Layer(3);
    EXPECT_FALSE(top.HasGrids());
    EXPECT_EQ(top.width, 4);
    EXPECT_EQ(top.height, 3);
    EXPECT_EQ(top.parallaxX, 1.0f);
    EXPECT_EQ(top.parallaxY, 1.0f);
    EXPECT_EQ(top.clamp, 1);
    EXPECT_EQ(top.raise, 0);
    EXPECT_TRUE(top.name.empty());
    EXPECT_EQ(map.GetCollisionShape(0, 0, 3), -1);
    EXPECT_EQ(map.MusicName(), "town.mid");
    EXPECT_EQ(map.ConversationName(), "town.cnv");
    EXPECT_EQ(map.CdTrack(), 2);
    EXPECT_EQ(map.PluginNames(), std::vector<std::string>{"standard.dll"});
}

TEST(Map, LoadsTilePicturesFromTheArtSetAndSpriteSets) {
    FakeArt art;
    Surface* grass = art.AddPicture("art\\town\\town.npx-grass.pcx", SolidPicture(16, 16, 1));
    Surface* loose = art.AddPicture("loose.pcx", SolidPicture(16, 16, 2));
    Surface* shout = art.AddPicture("art\\town\\town.npx-SHOUT.PCX", SolidPicture(16, 16, 3));
    testing::FakeSpriteSet* water = art.AddSpriteSet("water.npx", 250);
    water->AddFrame(SolidPicture(16, 16, 4));
    art.AddSpriteSet("art\\town\\town.npx", 100);
    MapFile file = TownMap();
    // The last two names are neither pictures nor sprite sets, one by its extension and one too
    // short to have any. They keep their places in the list, because cells refer to images by
    // index.
    file.images = {Image("grass.pcx"), Image("loose.pcx"), Image("SHOUT.PCX"),
                   Image("water.npx"), Image("odd.bmp"),   Image("cx")};
    Map map(&art);
    map.Load(file);
    EXPECT_EQ(art.directories, std::vector<std::string>{"art\\town"});
    EXPECT_EQ(art.setLoads[0], "art\\town\\town.npx");
    const std::vector<MapImage>& images = map.Images();
    EXPECT_EQ(images[0].picture, grass);
    EXPECT_EQ(images[1].picture, loose);
    EXPECT_EQ(images[2].picture, shout);
    EXPECT_FALSE(images[2].animated);
    EXPECT_TRUE(images[3].animated);
    EXPECT_EQ(images[3].picture, water->Frame(0));
    EXPECT_EQ(images[3].frameTime, 250.0f);
    for (size_t empty : {4u, 5u}) {
        EXPECT_EQ(images[empty].picture, nullptr) << empty;
        EXPECT_EQ(images[empty].spriteSet, nullptr) << empty;
    }
    // Three pictures, the water sprite set and the sprite set of the art set itself. Free must
    // give each of them back.
    EXPECT_EQ(art.held, 5);
    map.Free();
    EXPECT_EQ(art.held, 0);
}

// Zero, negative, NaN and infinite times cannot pace an animation. NaN fails every ordinary
// comparison, so a mere check for values of zero or less would let it through.
TEST(Map, GivesSpriteSetsWithoutAUsableFrameTimeTheDefault) {
    for (float frameTime : {0.0f, -5.0f, NAN, INFINITY}) {
        FakeArt art;
        art.AddSpriteSet("water.npx", frameTime)->AddFrame(SolidPicture(16, 16, 4));
        MapFile file = TownMap();
        file.images = {Image("water.npx")};
        Map map(&art);
        map.Load(file);
        EXPECT_EQ(map.Images()[0].frameTime, kDefaultTileFrameTime) << frameTime;
    }
}

// A map whose layer 0 has shape s in column s of row 0; attributes count up.
std::unique_ptr<Map> ShapeMap() {
    MapFile file = EmptyMap(12, 2, 2);
    for (int column = 0; column < 12; ++column) {
        // Columns 0 to 10 hold the shape of their own number and column 11 holds 255, a value
        // beyond the known shapes. Row 1 is left at shape 0 and attribute 0.
        const auto shape = static_cast<uint8_t>(column < 10 ? column : column == 10 ? 10 : 255);
        SetCell(file.layers[0], column, 0, 0, shape, static_cast<uint8_t>(100 + column));
    }
    auto map = std::make_unique<Map>(nullptr);
    map->Load(file);
    return map;
}

TEST(Map, AnswersTheShapeAndAttributeOfTheTileUnderAPoint) {
    const std::unique_ptr<Map> shapes = ShapeMap();
    const Map& map = *shapes;
    struct Case {
        int x, y, layer, shape, attribute;
    };
    // Pixel 63 is the last of column 3, since 63 / 16 is 3. Pixel -1 needs its own check, because
    // -1 / 16 is 0 in C++ and would land in column 0. The map ends at x 192 and y 32, layer 2 is
    // the top layer without grids and layer 3 does not exist.
    const Case cases[] = {
        {0, 0, 0, 0, 100},       {3 * 16 + 15, 15, 0, 3, 103},
        {9 * 16, 0, 0, 9, 109},  {0, 16, 0, 0, 0},
        {-1, 0, 0, -1, -1},      {0, -1, 0, -1, -1},
        {12 * 16, 0, 0, -1, -1}, {0, 2 * 16, 0, -1, -1},
        {0, 0, -1, -1, -1},      {0, 0, 2, -1, -1},
        {0, 0, 3, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetCollisionShape(c.x, c.y, c.layer), c.shape)
            << c.x << "," << c.y << " layer " << c.layer;
        EXPECT_EQ(map.GetTileAttribute(c.x, c.y, c.layer), c.attribute)
            << c.x << "," << c.y << " layer " << c.layer;
    }
}

// The rows probe both sides of each shape's edge, where a wrong comparison shows.
TEST(Map, WalksEachShapeByItsTable) {
    const std::unique_ptr<Map> shapes = ShapeMap();
    const Map& map = *shapes;
    struct Case {
        int shape, fx, fy;
        bool walkable;
    };
    // Shapes 2 to 5 leave the left, top, right or bottom half free, split between 7 and 8. The
    // diagonals go by fx and fy: 6 is free while the sum is below 15, 7 where fx is the greater, 8
    // from a sum of 16 and 9 where fy is the greater. Points on the diagonal itself are blocked,
    // and so are shape 10 and beyond.
    const Case cases[] = {
        {0, 0, 0, true},
        {0, 15, 15, true},
        {1, 0, 0, false},
        {1, 15, 15, false},
        {2, 7, 15, true},
        {2, 8, 0, false},
        {3, 15, 7, true},
        {3, 0, 8, false},
        {4, 8, 0, true},
        {4, 7, 15, false},
        {5, 0, 8, true},
        {5, 15, 7, false},
        // 5 + 10 is not below 15: the shape's table holds.
        {6, 5, 10, false},
        {6, 5, 9, true},
        {6, 0, 0, true},
        {6, 15, 0, false},
        {7, 5, 10, false},
        {7, 6, 5, true},
        {7, 5, 5, false},
        {8, 8, 8, true},
        {8, 7, 8, false},
        {8, 15, 15, true},
        {9, 5, 10, true},
        {9, 5, 5, false},
        {10, 0, 0, false},
        {11, 8, 8, false},
    };
    for (const Case& c : cases) {
        // The shape number serves as the column, so the row for 11 asks column 11, where the
        // stored shape is 255.
        EXPECT_EQ(map.IsPointWalkable(c.shape * 16 + c.fx, c.fy, 0), c.walkable)
            << "shape " << c.shape << " at " << c.fx << "," << c.fy;
    }
    // Places with no tile, left of the map or on the top layer, block movement.
    EXPECT_FALSE(map.IsPointWalkable(-1, 0, 0));
    EXPECT_FALSE(map.IsPointWalkable(0, 0, 2));
}

TEST(Map, WalksARectangleOnlyWhenEveryCornerIsWalkable) {
    const std::unique_ptr<Map> shapes = ShapeMap();
    const Map& map = *shapes;
    // Column 0 free, column 1 solid; row 1 free everywhere.
    struct Case {
        int left, top, right, bottom;
        bool walkable;
    };
    // All four edges belong to the rectangle: a right edge of 15 stays in column 0, while 16
    // touches the solid column 1. The rectangle 2,10 to 20,20 fails by its top right corner alone,
    // and one of a single point is allowed.
    const Case cases[] = {
        {0, 0, 15, 15, true},   {0, 0, 16, 15, false},  {0, 16, 31, 31, true},
        {2, 10, 20, 20, false}, {20, 20, 30, 30, true}, {-1, 16, 10, 20, false},
        {4, 4, 4, 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.IsRectWalkable(c.left, c.top, c.right, c.bottom, 0), c.walkable)
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST(Map, FindsTheImageUnderAPointThroughEmptyCellsAndParallax) {
    MapFile file = EmptyMap(4, 4, 2);
    // The last number is the material the cases expect: 7 for the first image, 8 for the second.
    file.images = {Image("big.pcx", 0, 7), Image("corner.pcx", 0, 8)};
    SetCell(file.layers[0], 1, 1, 0);
    SetCell(file.layers[0], 0, 0, 1);
    // Index 9 lies past the two images, so this cell must answer as if it had none.
    SetCell(file.layers[0], 3, 3, 9);
    file.layers[1].parallaxX = 0.5f;
    file.layers[1].parallaxY = 0.5f;
    SetCell(file.layers[1], 2, 0, 1);
    Map map(nullptr);
    map.Load(file);
    struct Case {
        int x, y, layer, material;
    };
    // An empty cell passes the question to its left, upper and upper-left neighbours, so the image
    // in cell 1,1 also answers for 2,1 and 1,2 and 2,2. At column 0 there is no left neighbour to
    // ask.
    const Case cases[] = {
        {16, 16, 0, 7},    // the cell itself
        {32, 16, 0, 7},    // the cell to the left
        {16, 32, 0, 7},    // the cell above
        {32, 32, 0, 7},    // above-left
        {0, 16, 0, 8},     // column 0: the cell above
        {-40, -40, 0, 8},  // raised to the first cell
        {48, 0, 0, -1},    // nothing left, above or above-left
        {48, 48, 0, -1},   // an index past the images
        {64, 0, 1, 8},     // column trunc(64 x 0.5) / 16 = 2
        {32, 0, 1, -1},    // column 1
        {0, 0, 2, -1},     // the extra top layer has no grid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetMaterialAt(c.x, c.y, c.layer), c.material)
            << c.x << "," << c.y << " layer " << c.layer;
    }
    // The result is the address of the entry in the map's own list, not a copy, so it ends with
    // the map's images.
    EXPECT_EQ(map.GetTileImageAt(16, 16, 0), &map.Images()[0]);
    EXPECT_EQ(map.GetTileImageAt(48, 0, 0), nullptr);
}

}  // namespace
}  // namespace velquin
