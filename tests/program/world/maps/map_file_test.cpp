/*
 * Checks that the map reader and the map writer agree on the binary format, and that the reader
 * refuses damaged input. Most tests build a MapFile in memory, turn it into bytes with the writer,
 * often patch a few of those bytes, and read the result back; an empty optional means refusal. The
 * patches rely on the layout: magic, version and header length at fixed offsets from the start,
 * and the counts and sizes of an empty map at fixed offsets from the end. The tests share no
 * state, so they can run in any order.
 */
#include "program/world/maps/map_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/program/world/maps/map_fixtures.h"
#include "tools/map/map_writer.h"

namespace velquin {
namespace {

using testing::EmptyMap;
using testing::FilledLayer;
using testing::Image;
using tools::WriteMapFile;

// A map that uses every part of the format.
MapFile FullMap() {
    // The values differ from field to field and include negative ones, so that swapped fields, or
    // a sign lost on the way, break the round trip. The grids hold 3 x 2 = 6 cells and must keep
    // that length.
    MapFile map = EmptyMap(3, 2, 2);
    map.headerValues[0] = {"author", {1, 2, 3, 4, 5, 6, 7, 8}};
    map.headerValues[3] = {"zone", {9}};
    map.conversation = "town.cnv";
    map.midi = "town.mid";
    map.cdTrack = 4;
    map.artSet = "town";
    map.plugins = {"standard.dll", "Gopher.dll"};
    map.headerTail = {0xAA, 0xBB};
    map.images = {Image("grass.pcx", 0, 1), Image("water.npx", 5, 3)};
    map.images[1].value1 = -7;
    map.images[1].value2 = 11;
    map.images[1].tail = {1, 2, 3, 4};
    map.images.push_back(Image("old.pcx"));
    // This record stores no material, and Image leaves it at -1, the value the reader fills in for
    // a missing one. Any other value here would not survive the round trip.
    map.images.back().fields = MapImageFields::kDrawing;
    map.layers[0].tiles = {0, 1, -1, 2, 0, 1};
    map.layers[0].shapes = {0, 1, 2, 3, 4, 9};
    map.layers[0].attributes = {7, 0, 0, 0, 0, 255};
    map.layers[0].skipped = {5, 5, 5};
    MapPictureEntry picture;
    picture.name = "tree.pcx";
    picture.x = 40;
    picture.y = -3;
    picture.drawKind = 1;
    picture.ySortOffset = -8;
    picture.flag = true;
    picture.stored[15] = 0x42;
    // The second entry keeps its defaults, which covers a picture with nothing filled in.
    map.layers[0].pictures = {picture, MapPictureEntry{}};
    MapObjectEntry chest;
    chest.createName = "CreateChest";
    chest.instanceName = "old chest";
    chest.unread[0] = 1;
    chest.properties = {{"Open", kMapPropertyInteger, 1, ""},
                        {"Colour", kMapPropertyRaw, -2, ""},
                        {"Contents", kMapPropertyString, 0, "Potion"},
                        {"Odd", 7, 0, ""}};
    map.layers[0].objects = {chest};
    // Both numbers are exact in binary and differ, so the comparison needs no tolerance and would
    // notice X and Y exchanged.
    map.layers[1].parallaxX = 0.5f;
    map.layers[1].parallaxY = 0.25f;
    map.layers[1].clamp = 1;
    map.layers[1].raise = 1;
    return map;
}

std::optional<MapFile> ReadBack(const std::vector<uint8_t>& bytes) {
    return ReadMapFile(bytes);
}

// Overwrites four bytes in place, lowest byte first, so 0x01020304 becomes 04 03 02 01. The caller
// must make sure that at + 4 does not pass the end.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(MapFile, WriterThenReaderGivesTheSameMapAndTheSameBytes) {
    const MapFile map = FullMap();
    const std::vector<uint8_t> bytes = WriteMapFile(map);
    const std::optional<MapFile> read = ReadBack(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, map);
    // Comparing the bytes too catches differences that comparing the structures might not show.
    EXPECT_EQ(WriteMapFile(*read), bytes);
}

TEST(MapFile, StartsWithTheMagicVersionAndHeaderLength) {
    const std::vector<uint8_t> bytes = WriteMapFile(EmptyMap(1, 1, 0));
    // The magic takes 10 bytes, the version 4 and the header length 4. ASSERT stops here on a
    // shorter result, before the lines below read past its end.
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(std::memcmp(bytes.data(), "TreluxMap\0", 10), 0);
    EXPECT_EQ(bytes[10], 3);
    EXPECT_EQ(bytes[11] | bytes[12] | bytes[13], 0);
}

TEST(MapFile, RefusesAWrongMagicOrVersion) {
    const std::vector<uint8_t> good = WriteMapFile(EmptyMap(1, 1, 1));
    struct Case {
        size_t at;
        uint8_t value;
    };
    // Version 2; the magic's zero made a letter (no terminator in the 10 bytes); a changed letter.
    for (Case change : {Case{10, 2}, Case{9, 'X'}, Case{0, 't'}}) {
        // Each case starts from an intact copy, so the one changed byte is the only reason to
        // refuse.
        std::vector<uint8_t> bytes = good;
        bytes[change.at] = change.value;
        EXPECT_FALSE(ReadBack(bytes)) << "byte " << change.at;
    }
}

// Cuts the file at each possible length, zero included. The reader has to notice the end inside
// whatever field it falls in and must not return a half-filled map.
TEST(MapFile, EveryShortenedFileFails) {
    const std::vector<uint8_t> bytes = WriteMapFile(FullMap());
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + length);
        EXPECT_FALSE(ReadBack(shortened)) << "length " << length;
    }
}

TEST(MapFile, BytesAfterTheLastLayerAreIgnored) {
    std::vector<uint8_t> bytes = WriteMapFile(FullMap());
    bytes.insert(bytes.end(), {1, 2, 3});
    const std::optional<MapFile> read = ReadBack(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, FullMap());
}

TEST(MapFile, SkipsTheRestOfALongerHeaderBlock) {
    MapFile map = EmptyMap(2, 2, 1);
    map.artSet = "town";
    // The tail counts towards the stored header length. The images come after it, so a reader that
    // stopped at the last known field would take these bytes for the image count.
    map.headerTail = {1, 2, 3, 4, 5, 6, 7};
    map.images = {Image("grass.pcx", 1, 9)};
    const std::optional<MapFile> read = ReadBack(WriteMapFile(map));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->artSet, "town");
    ASSERT_EQ(read->images.size(), 1u);
    EXPECT_EQ(read->images[0].material, 9);
}

TEST(MapFile, FailsAHeaderBlockShorterThanItsFields) {
    std::vector<uint8_t> bytes = WriteMapFile(EmptyMap(1, 1, 1));
    // Two bytes are enough for the length of this small header. The shift binds tighter than the
    // bitwise or, so no parentheses are needed.
    const uint32_t length = bytes[14] | bytes[15] << 8;
    // Only the stored length shrinks while the bytes stay, so the refusal must come from the
    // header's own limit and not from the end of the data.
    PutU32(bytes, 14, length - 1);
    EXPECT_FALSE(ReadBack(bytes));
}

TEST(MapFile, ReadsImageRecordsOfEveryLength) {
    struct Case {
        uint32_t length;
        MapImageFields fields;
        int32_t blitType;
        int32_t material;
        size_t tail;
    };
    // Drawing fields need 12 bytes and the material 16; whatever exceeds the last complete group
    // is tail. A length of 15 therefore gives the drawing fields and 15 - 12 = 3 tail bytes.
    // Absent fields read as blit type 0 and material -1.
    const Case cases[] = {
        {0, MapImageFields::kNone, 0, -1, 0},
        {8, MapImageFields::kNone, 0, -1, 8},
        {12, MapImageFields::kDrawing, 5, -1, 0},
        {15, MapImageFields::kDrawing, 5, -1, 3},
        {16, MapImageFields::kDrawingAndMaterial, 5, 6, 0},
        {20, MapImageFields::kDrawingAndMaterial, 5, 6, 4},
    };
    for (const Case& c : cases) {
        MapFile map = EmptyMap(1, 1, 1);
        // A record of the length: the known fields, then bytes up to the length.
        MapImageRecord image = Image("a.pcx", 5, 6);
        image.fields = c.length >= 16   ? MapImageFields::kDrawingAndMaterial
                       : c.length >= 12 ? MapImageFields::kDrawing
                                        : MapImageFields::kNone;
        image.tail.assign(c.tail, 0xEE);
        map.images = {image, Image("next.pcx", 2, 8)};
        const std::optional<MapFile> read = ReadBack(WriteMapFile(map));
        ASSERT_TRUE(read) << "length " << c.length;
        EXPECT_EQ(read->images[0].fields, c.fields) << "length " << c.length;
        EXPECT_EQ(read->images[0].blitType, c.blitType) << "length " << c.length;
        EXPECT_EQ(read->images[0].material, c.material) << "length " << c.length;
        EXPECT_EQ(read->images[0].tail.size(), c.tail) << "length " << c.length;
        // The reader goes on after the record's bytes.
        EXPECT_EQ(read->images[1].name, "next.pcx") << "length " << c.length;
        EXPECT_EQ(read->images[1].material, 8) << "length " << c.length;
    }
}

// The file stores layers from top to bottom, the reverse of the vector, where index 0 is the
// bottom layer. Both writer and reader turn the order round, so a plain round trip would not
// notice if both stopped doing so.
TEST(MapFile, TheFirstLayerRecordIsTheTopLayer) {
    MapFile map = EmptyMap(1, 1, 3);
    const std::vector<uint8_t> bytes = WriteMapFile(map);
    // The first layer record follows the layer count: its name is the top layer's.
    const std::string top = map.layers[2].name;
    const auto found = std::search(bytes.begin(), bytes.end(), top.begin(), top.end());
    const auto bottom = std::search(bytes.begin(), bytes.end(), map.layers[0].name.begin(),
                                    map.layers[0].name.end());
    EXPECT_LT(found, bottom);
    const std::optional<MapFile> read = ReadBack(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->layers.size(), 3u);
    EXPECT_EQ(read->layers[2].name, "layer2");
    EXPECT_EQ(read->layers[0].name, "layer0");
}

// The fields after the header block of a map without images or layers, from the end.
enum : size_t {
    // Four fields of 4 bytes close such a file, in this order. A single image or layer would move
    // them.
    kImageCountFromEnd = 16,
    kWidthFromEnd = 12,
    kHeightFromEnd = 8,
    kLayersFromEnd = 4
};

TEST(MapFile, FailsCountsAndSizesBeyondTheBytesOrTheBounds) {
    struct Case {
        size_t fromEnd;
        uint32_t value;
    };
    const Case cases[] = {
        {kImageCountFromEnd, 0xFFFFFFFF},
        {kLayersFromEnd, 0x40000000},
        {kWidthFromEnd, kMaxMapSide + 1},
        {kHeightFromEnd, 0x80000000},
    };
    const std::vector<uint8_t> good = WriteMapFile(EmptyMap(0, 0, 0));
    // The unpatched file must read, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ReadBack(good));
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The offset counts from the end, so the patch must come before the resize.
        PutU32(bytes, bytes.size() - c.fromEnd, c.value);
        // Room for what a small count needs, so only the bound can refuse the large ones.
        bytes.resize(bytes.size() + 64);
        EXPECT_FALSE(ReadBack(bytes)) << c.fromEnd << " " << c.value;
    }
}

TEST(MapFile, FailsAGridWhoseCellsCannotBeHeldOrOverflow) {
    // 65536 x 65536 cells wrap a 32-bit product to 0.
    std::vector<uint8_t> bytes = WriteMapFile(EmptyMap(0, 0, 0));
    // A product wrapped to 0 would pass as an empty grid. The file has no layers, so a lack of
    // cell bytes cannot be what refuses it.
    PutU32(bytes, bytes.size() - kWidthFromEnd, 65536);
    PutU32(bytes, bytes.size() - kHeightFromEnd, 65536);
    EXPECT_FALSE(ReadBack(bytes));
    // Within the side bound but beyond the cell bound.
    PutU32(bytes, bytes.size() - kWidthFromEnd, kMaxMapSide);
    PutU32(bytes, bytes.size() - kHeightFromEnd, kMaxMapSide);
    EXPECT_FALSE(ReadBack(bytes));
}

TEST(MapFile, FailsAStringLongerThanTheBytesLeft) {
    MapFile map = EmptyMap(1, 1, 1);
    map.layers[0].name = "ground";
    std::vector<uint8_t> bytes = WriteMapFile(map);
    const auto name = std::search(bytes.begin(), bytes.end(), map.layers[0].name.begin(),
                                  map.layers[0].name.end());
    // The name's length sits in the 4 bytes before its text. A value this close to the top of 32
    // bits would also wrap if the reader added its position to it before comparing.
    PutU32(bytes, static_cast<size_t>(name - bytes.begin()) - 4, 0xFFFFFFF0);
    EXPECT_FALSE(ReadBack(bytes));
}

TEST(MapFile, RefusesNamesThatCarryAFolder) {
    struct Case {
        std::string MapFile::*field;
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {&MapFile::artSet, "town", true},
        {&MapFile::artSet, "", true},
        {&MapFile::artSet, "..", false},
        {&MapFile::artSet, "art\\town", false},
        {&MapFile::conversation, "../secret.cnv", false},
        {&MapFile::midi, "music/town.mid", false},
        {&MapFile::midi, "town.mid", true},
    };
    for (const Case& c : cases) {
        MapFile map = EmptyMap(1, 1, 1);
        // The member pointer lets one loop fill a different field in each case.
        map.*c.field = c.name;
        EXPECT_EQ(ReadBack(WriteMapFile(map)).has_value(), c.accepted) << c.name;
    }
    MapFile map = EmptyMap(1, 1, 1);
    // The first name is acceptable, so the reader must check the entries after it too.
    map.plugins = {"standard.dll", "..\\evil.dll"};
    EXPECT_FALSE(ReadBack(WriteMapFile(map)));
}

}  // namespace
}  // namespace velquin
