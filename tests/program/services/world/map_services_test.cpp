/*
 * Checks the map services on small maps that the tests write to files and load through the
 * services table. One group of tests reads size, names, tiles and walkability back from a loaded
 * map, and another changes its music, CD track and layer parallax. The rest ask with handles that
 * have no map, load without a play mode and load without a map table. Maps go into a table owned
 * by the fixture, so a test can also look at the loaded map directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

class MapServicesTest : public PlayTest {
  protected:
    // The tables are saved after the base fixture has set them up, so its entries stay in place
    // and only the map table is exchanged.
    void SetUp() override {
        PlayTest::SetUp();
        saved_ = CurrentWorldTables();
        CurrentWorldTables().maps = &maps_;
    }
    // The saved tables go back before the base is torn down and before maps_ ends, so that no
    // pointer to it is left behind.
    void TearDown() override {
        CurrentWorldTables() = saved_;
        PlayTest::TearDown();
    }
    // A 40 by 30 map of two layers: layer 0 parallax 0.5, layer 1 parallax 2.
    uint32_t LoadWideMap() {
        MapFile file = EmptyMap(40, 30, 2);
        file.layers[0].parallaxX = 0.5f;
        file.layers[0].parallaxY = 0.25f;
        file.layers[1].parallaxX = 2.0f;
        file.layers[1].parallaxY = 3.0f;
        file.conversation = "wide.cnv";
        file.midi = "wide.mid";
        file.cdTrack = 4;
        // The only solid cell is at column 2, row 1 of layer 0, with attribute 9. The walkability
        // checks depend on the other cells being empty.
        SetCell(file.layers[0], 2, 1, -1, kShapeSolid, 9);
        return services().LoadMap(WriteMap("wide", file).c_str());
    }

    MapTable maps_{nullptr};
    WorldTables saved_;
};

TEST_F(MapServicesTest, AnswerWhatTheMapHolds) {
    const uint32_t map = LoadWideMap();
    ASSERT_NE(map, 0u);
    // A tile is 16 pixels wide and high, so 40 by 30 tiles give 640 by 480. The services answer in
    // pixels, not tiles.
    EXPECT_EQ(services().GetMapWidth(map), 640);
    EXPECT_EQ(services().GetMapHeight(map), 480);
    EXPECT_EQ(services().GetLayerCount(map), 2);
    EXPECT_STREQ(services().GetMapConversation(map), "wide.cnv");
    EXPECT_STREQ(services().GetMapMusic(map), "wide.mid");
    EXPECT_EQ(services().GetMapCDTrack(map), 4);
    // The point (35, 19) lies 3 pixels inside the cell at column 2, row 1, which shows that
    // positions are rounded down to a cell. The point (100, 100) falls in the empty cell 6, 6.
    EXPECT_EQ(services().GetTileShape(map, 2 * 16 + 3, 16 + 3, 0), kShapeSolid);
    EXPECT_EQ(services().GetTileAttribute(map, 2 * 16 + 3, 16 + 3, 0), 9);
    EXPECT_FALSE(services().IsPointWalkable(map, 2 * 16 + 3, 16 + 3, 0));
    EXPECT_TRUE(services().IsPointWalkable(map, 100, 100, 0));
    EXPECT_TRUE(services().IsRectWalkable(map, 100, 100, 120, 120, 0));
    EXPECT_EQ(services().GetMaterialAt(map, 100, 100, 0), -1);
}

TEST_F(MapServicesTest, AHandleWithoutMapGetsTheNullAnswers) {
    // The null answers differ: sizes and tile values give -1, names give null, and the CD track
    // and layer count give 0. Comparing a width with 0 would not detect a missing map.
    for (uint32_t map : {0u, 99u}) {
        EXPECT_EQ(services().GetMapWidth(map), -1);
        EXPECT_EQ(services().GetMapHeight(map), -1);
        EXPECT_EQ(services().GetTileShape(map, 0, 0, 0), -1);
        EXPECT_EQ(services().GetTileAttribute(map, 0, 0, 0), -1);
        EXPECT_EQ(services().GetMaterialAt(map, 0, 0, 0), -1);
        EXPECT_FALSE(services().IsPointWalkable(map, 0, 0, 0));
        EXPECT_FALSE(services().IsRectWalkable(map, 0, 0, 1, 1, 0));
        EXPECT_EQ(services().GetMapConversation(map), nullptr);
        EXPECT_EQ(services().GetMapMusic(map), nullptr);
        EXPECT_EQ(services().GetMapCDTrack(map), 0);
        EXPECT_EQ(services().GetLayerCount(map), 0);
        services().SetMapMusic(map, "x.mid");
        services().SetMapCDTrack(map, 3);
        services().CopyLayerParallax(map, 0, 1);
        services().ReleaseMap(map);
    }
    EXPECT_EQ(maps_.LiveCount(), 0u);
}

TEST_F(MapServicesTest, TheMapKeepsItsOwnCopyOfANewMusicName) {
    const uint32_t map = LoadWideMap();
    char name[] = "other.mid";
    services().SetMapMusic(map, name);
    // The caller's array is overwritten after the call. Had the map kept the pointer, its music
    // name would change too.
    std::strcpy(name, "xxxxx.mid");
    EXPECT_STREQ(services().GetMapMusic(map), "other.mid");
    // Neither an empty nor a null name clears the music; the last real name stays.
    services().SetMapMusic(map, "");
    services().SetMapMusic(map, nullptr);
    EXPECT_STREQ(services().GetMapMusic(map), "other.mid");
    services().SetMapCDTrack(map, 7);
    EXPECT_EQ(services().GetMapCDTrack(map), 7);
}

TEST_F(MapServicesTest, CopyLayerParallaxOnlyBetweenLayersOfTheMap) {
    const uint32_t map = LoadWideMap();
    const Map& loaded = *maps_.MapOf(map);
    // The layer written to comes first and the one read from second. Layer 0 keeps its 0.5 here
    // because the source does not exist.
    services().CopyLayerParallax(map, 0, 3);  // 3 is the layer count: no layer
    services().CopyLayerParallax(map, -1, 0);
    EXPECT_EQ(loaded.Layer(0).parallaxX, 0.5f);
    // GetLayerCount answers 2 for this map, yet index 2 is accepted, because the loaded map has
    // one layer more than its file. It takes 2 and 3 from layer 1.
    services().CopyLayerParallax(map, 2, 1);  // onto the extra top layer
    EXPECT_EQ(loaded.Layer(2).parallaxX, 2.0f);
    EXPECT_EQ(loaded.Layer(2).parallaxY, 3.0f);
    services().CopyLayerParallax(map, 1, 0);
    EXPECT_EQ(loaded.Layer(1).parallaxX, 0.5f);
    EXPECT_EQ(loaded.Layer(1).parallaxY, 0.25f);
}

TEST_F(MapServicesTest, WithoutAPlayModeAMapIsLoadedButNothingSpawned) {
    // The map has an entry that would be logged if it were spawned. An empty log and a current map
    // of 0 show that loading alone neither spawns anything nor makes the map current.
    const std::string name = WriteProbeMap("alone", {ProbeEntry({})});
    const uint32_t map = services().LoadMap(name.c_str());
    EXPECT_NE(maps_.MapOf(map), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(services().GetCurrentMap(), 0u);
}

TEST_F(MapServicesTest, WithoutAMapTableNothingLoads) {
    // TearDown puts the table pointer back from saved_, so the test does not have to.
    CurrentWorldTables().maps = nullptr;
    EXPECT_EQ(services().LoadMap("anything.map"), 0u);
}

}  // namespace
}  // namespace velquin::testing
