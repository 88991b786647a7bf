/*
 * Checks how maps are shared, counted, dropped and saved by the table that holds them under
 * handles. Loading a name the table already has raises its use count, and releasing lowers it; a
 * map whose count is zero stays until the next purge, which the play mode runs with its step. The
 * first tests go through the services of an open play mode, where a map also brings objects and a
 * plug-in reference that have to leave with it. The others drive a bare table without art, down to
 * its collision grids and its saved form, which holds names and counts from which the maps are
 * read again.
 */
#include "program/world/maps/map_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "program/core/saved_file.h"
#include "program/world/maps/map_spawner.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

// The object the play mode holds before any map is loaded. Spawned objects take the handles below
// it, from 30 downwards.
constexpr uint32_t kPlayer = 31;

// Follows one map through two loads and two releases, and checks at each stage the map, its
// objects and its plug-in reference.
TEST_F(PlayTest, AMapLoadedTwiceIsSharedAndGoesWithItsObjectsAfterTwoReleases) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    const std::string name = WriteProbeMap("shared", {ProbeEntry({}), ProbeEntry({})});
    const uint32_t first = services().LoadMap(name.c_str());
    const uint32_t second = services().LoadMap(name.c_str());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Maps(play).UseCountOf(first), 2);
    EXPECT_EQ(Maps(play).LiveCount(), 1u);
    // The two probes of the map and the player; the second load has spawned nothing.
    EXPECT_EQ(Objects(play).LiveCount(), 3u);
    ASSERT_EQ(play->Plugins().Refs().size(), 1u);
    // The plug-in is counted once for the loaded map, not once for each load, so the map's count
    // of 2 stands beside a 1 here.
    EXPECT_EQ(play->Plugins().Refs().front().useCount, 1);

    // The count falls from 2 to 1, so the step that follows must keep the map.
    services().ReleaseMap(first);
    Frame(34);
    EXPECT_NE(Maps(play).MapOf(first), nullptr);
    services().ReleaseMap(first);
    // A frame of 32 does not complete a step, so the map outlasts its last release. The 1 added
    // below completes it and the purge runs.
    Frame(32);
    EXPECT_NE(Maps(play).MapOf(first), nullptr) << "nothing goes before the next step";
    Frame(1);
    EXPECT_EQ(Maps(play).MapOf(first), nullptr);
    EXPECT_EQ(Objects(play).LiveCount(), 1u);
    EXPECT_NE(Objects(play).Get(kPlayer), nullptr) << "objects on map 0 outlive every purge";
    EXPECT_TRUE(play->Plugins().Refs().empty());
    // The play mode's own list of references is empty by now; the one use left in the registry
    // belongs to another holder.
    EXPECT_EQ(LoadedPlugins().UseCount(LoadedPlugins().FindPlugin(kPlayTesterLibrary)), 1);
}

// Between the release and the next step the map has a count of zero but is still in the table.
// Loading it then finds the same entry and raises the count again, so nothing is spawned twice and
// the purge passes it by.
TEST_F(PlayTest, AMapReleasedAndLoadedAgainWithinOneStepKeepsItsObjects) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    const std::string name = WriteProbeMap("again", {ProbeEntry({})});
    const uint32_t map = services().LoadMap(name.c_str());
    services().ReleaseMap(map);
    TakeLog();
    EXPECT_EQ(services().LoadMap(name.c_str()), map);
    EXPECT_TRUE(TakeLog().empty()) << "spawned a second time";
    Frame(34);
    EXPECT_EQ(Objects(play).LiveCount(), 2u);
    EXPECT_NE(Maps(play).MapOf(map), nullptr);
    EXPECT_EQ(play->Plugins().Refs().front().useCount, 1);
}

// Entries with fewer properties than their kind declares still hand over four values: two given
// ones are followed by 0 and null.
TEST_F(PlayTest, SpawnedObjectsReceiveTheirPropertiesPaddedToTheirDeclaration) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    TakeLog();
    const std::string name = WriteProbeMap(
        "spawn", {ProbeEntry({IntProperty("Count", 7), TextProperty("Label", "first")}),
                  ProbeEntry({}, "CreateChest"),
                  ProbeEntry({IntProperty("Count", -3), TextProperty("Label", ""),
                              IntProperty("Extra", 12), TextProperty("Tail", "end")})});
    const uint32_t map = services().LoadMap(name.c_str());
    // The entry in the middle leaves no line and takes no handle, as the probes around it get 30
    // and 29. An empty text arrives as an empty text, not as the null of a missing one.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 30 probe 7 \"first\" 0 null",
                                                   "create 29 probe -3 \"\" 12 \"end\""}));
    EXPECT_EQ(Objects(play).Get(30)->map, map);
    EXPECT_EQ(Objects(play).Get(29)->map, map);
}

// Layer 1 is filled first here, yet its object is made last and gets the lowest handle, 28.
// Handles therefore follow layer and file order.
TEST_F(PlayTest, ObjectsAreSpawnedFromLayerZeroUpInFileOrder) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    MapFile file = EmptyMap(8, 8, 2);
    file.plugins = {kPlayTesterLibrary};
    file.layers[1].objects = {ProbeEntry({IntProperty("Count", 1)})};
    file.layers[0].objects = {ProbeEntry({IntProperty("Count", 2)}),
                              ProbeEntry({IntProperty("Count", 3)})};
    TakeLog();
    services().LoadMap(WriteMap("layers", file).c_str());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 30 probe 2 null 0 null",
                                                   "create 29 probe 3 null 0 null",
                                                   "create 28 probe 1 null 0 null"}));
}

// Lies far below the range of a 32-bit number, so it cannot be mistaken for one of the expected
// values.
constexpr int64_t kText = INT64_MIN;

struct ParamsCase {
    std::vector<MapProperty> properties;
    // The number of slots the kind declares, which is a minimum and not a limit.
    uint32_t declared;
    std::vector<int64_t> expected;  // kText marks the address of the property's string
};

class CreateParamsTest : public ::testing::TestWithParam<ParamsCase> {};

// Builds the slots straight from an entry, without a map or a plug-in, and compares each one as a
// number or as an address.
TEST_P(CreateParamsTest, HoldOneSlotPerPropertyPaddedToTheDeclaration) {
    MapObjectEntry entry;
    entry.properties = GetParam().properties;
    const std::vector<CreateParam> params = BuildCreateParams(entry, GetParam().declared);
    ASSERT_EQ(params.size(), GetParam().expected.size());
    for (size_t i = 0; i < params.size(); ++i) {
        if (GetParam().expected[i] == kText) {
            // On two character pointers EXPECT_EQ compares addresses. The slot must point at the
            // entry's own string, so the entry has to outlive the slots.
            EXPECT_EQ(ParamText(params.data(), i), entry.properties[i].text.c_str()) << i;
        } else {
            EXPECT_EQ(ParamInt(params.data(), i), GetParam().expected[i]) << i;
        }
    }
}

// The slot count is the largest of the property count, the declared count and 1. Two properties
// with 4 declared give 4 slots, the last two 0; two with 1 declared keep both; none with 0
// declared still give one slot. The value 44 under type 9 is dropped for 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, CreateParamsTest,
    ::testing::Values(
        ParamsCase{{IntProperty("a", 5), TextProperty("b", "text")}, 2, {5, kText}},
        ParamsCase{{IntProperty("a", 5), TextProperty("b", "text")}, 4, {5, kText, 0, 0}},
        ParamsCase{{MapProperty{"raw", kMapPropertyRaw, 0x12345678, {}}}, 1, {0x12345678}},
        ParamsCase{{MapProperty{"odd", 9, 44, {}}, IntProperty("b", 2)}, 0, {0, 2}},
        ParamsCase{{IntProperty("a", -1), IntProperty("b", 2)}, 1, {-1, 2}},
        ParamsCase{{}, 0, {0}}));

// Names are compared letter by letter, so a differently cased name gets a second entry. None of
// these files has to exist for the table to count them.
TEST(MapTableTest, NamesDifferingInLetterCaseAreDifferentMaps) {
    MapTable maps(nullptr);
    const MapTable::Loaded lower = maps.Load("meadow.map");
    const MapTable::Loaded upper = maps.Load("Meadow.map");
    const MapTable::Loaded again = maps.Load("meadow.map");
    EXPECT_TRUE(lower.created);
    EXPECT_TRUE(upper.created);
    EXPECT_FALSE(again.created);
    EXPECT_NE(lower.handle, upper.handle);
    EXPECT_EQ(again.handle, lower.handle);
}

// Callers can rely on a handle that leads to a map and a grid even after a failed read; the map is
// then empty. Handle 0 leads to neither.
TEST(MapTableTest, AMapThatCannotBeReadStillGetsAnEntryAndAGrid) {
    MapTable maps(nullptr);
    // The cast gives both list elements the type const char*; a bare nullptr would leave the list
    // without a common type.
    for (const char* name : {"no such map.map", static_cast<const char*>(nullptr)}) {
        const MapTable::Loaded loaded = maps.Load(name);
        ASSERT_NE(loaded.handle, 0u);
        EXPECT_TRUE(loaded.created);
        EXPECT_EQ(maps.MapOf(loaded.handle)->LayerCount(), 0);
        EXPECT_NE(maps.GridOf(loaded.handle), nullptr);
    }
    EXPECT_EQ(maps.MapOf(0), nullptr);
    EXPECT_EQ(maps.GridOf(0), nullptr);
}

TEST(MapTableTest, PurgeDropsOnlyUnusedMapsInAscendingOrder) {
    MapTable maps(nullptr);
    const uint32_t a = maps.Load("a").handle;
    const uint32_t b = maps.Load("b").handle;
    const uint32_t c = maps.Load("c").handle;
    maps.Release(a);
    maps.Release(c);
    // A release at a count of zero must leave it at zero, or the map would not be purged below.
    maps.Release(c);
    // A handle the table does not hold is passed over without touching the other entries.
    maps.Release(12345);
    std::vector<uint32_t> dropped;
    maps.Purge([&dropped, &maps](uint32_t map) {
        // The callback runs before the entry goes, so whoever drops the map's objects can still
        // look the map up.
        EXPECT_NE(maps.MapOf(map), nullptr) << "the map is still there while it is dropped";
        dropped.push_back(map);
    });
    // The test does not assume which handle Load gave first, so it sorts the two itself.
    EXPECT_EQ(dropped, (std::vector<uint32_t>{std::min(a, c), std::max(a, c)}));
    EXPECT_EQ(maps.MapOf(a), nullptr);
    EXPECT_EQ(maps.MapOf(c), nullptr);
    EXPECT_NE(maps.MapOf(b), nullptr);
}

// A destroyed object is taken out of the grid of each map, since it may have rectangles on more
// than one; other objects keep theirs until the grids are cleared.
TEST(MapTableTest, TheGridsAreClearedAndLoseADestroyedObjectTogether) {
    MapTable maps(nullptr);
    const uint32_t a = maps.Load("a").handle;
    const uint32_t b = maps.Load("b").handle;
    const Rect rect{0, 0, 4, 4};
    // The object table knows the maps through this interface, so the calls are made the way it
    // makes them.
    ObjectCollisions& collisions = maps;
    maps.GridOf(a)->AddRect(7, rect, 0);
    maps.GridOf(b)->AddRect(7, rect, 0);
    maps.GridOf(b)->AddRect(8, rect, 0);
    collisions.RemoveObject(7);
    EXPECT_EQ(maps.GridOf(a)->FindRect(7), nullptr);
    EXPECT_EQ(maps.GridOf(b)->FindRect(7), nullptr);
    EXPECT_NE(maps.GridOf(b)->FindRect(8), nullptr);
    collisions.ClearAll();
    EXPECT_EQ(maps.GridOf(b)->FindRect(8), nullptr);
}

// A play mode's map table holding one probe map used twice, in its saved form.
class SavedMapTableTest : public PlayTest {
  protected:
    // Loads the map twice before saving, so that the saved count of 2 differs from the 1 a fresh
    // load would give.
    void SetUp() override {
        PlayTest::SetUp();
        PlayMode* play = OpenPlay();
        play->MakeCurrent();
        name_ = WriteProbeMap("saved", {});
        map_ = services().LoadMap(name_.c_str());
        services().LoadMap(name_.c_str());
        Maps(play).Save(saved_);
    }

    // The table holds the saved map under its handle, read, with its use count.
    void ExpectTheSavedMap(const MapTable& maps) const {
        ASSERT_NE(maps.Get(map_), nullptr);
        EXPECT_EQ(maps.Get(map_)->fileName, name_);
        EXPECT_EQ(maps.UseCountOf(map_), 2);
        // A table that holds just the name reports 0 layers, so the 4 shows that the file was
        // read.
        EXPECT_EQ(maps.MapOf(map_)->LayerCount(), 4);
        EXPECT_EQ(maps.GridOf(map_)->HighestLayer(), 4);
    }

    std::string name_;
    uint32_t map_ = 0;
    SaveBuffer saved_;
};

TEST_F(SavedMapTableTest, TheSavedTableLoadsEveryMapAgainUnderItsHandle) {
    ByteReader in(saved_.Contents());
    MapTable loaded(nullptr);
    // The cast picks the Load of the handle table, which reads the saved form; Load on a map table
    // takes a file name.
    ASSERT_TRUE(static_cast<HandleTable&>(loaded).Load(in));
    ExpectTheSavedMap(loaded);
}

// A spare table can be filled and checked without opening a map file. The reading happens when a
// reading table takes its entries over.
TEST_F(SavedMapTableTest, ANamesOnlyTableReadsNoMapUntilATableThatReadsTakesIt) {
    ByteReader in(saved_.Contents());
    MapTable spare(nullptr, MapTable::SavedMaps::kNamesOnly);
    ASSERT_TRUE(static_cast<HandleTable&>(spare).Load(in));
    EXPECT_EQ(spare.UseCountOf(map_), 2);
    // The entry and its count are there, but the map is empty and, unlike after a failed read, has
    // no grid.
    EXPECT_EQ(spare.MapOf(map_)->LayerCount(), 0);
    EXPECT_EQ(spare.GridOf(map_), nullptr);
    MapTable taking(nullptr);
    taking.Load("kept");
    // Taking over replaces what the table held: the entry for kept is gone, the saved map stands
    // in its place and the spare is left empty.
    ASSERT_TRUE(taking.TakeLoaded(spare));
    EXPECT_EQ(spare.LiveCount(), 0u);
    EXPECT_EQ(taking.LiveCount(), 1u);
    ExpectTheSavedMap(taking);
}

// The saved form must be read completely before the live table is changed, so a failure halfway
// leaves the old entry in place.
TEST(MapTableTest, ADamagedSavedTableLeavesTheTableAsItWas) {
    MapTable maps(nullptr);
    const uint32_t kept = maps.Load("kept").handle;
    // Capacity 32, one entry at handle 5 whose name claims more bytes than follow.
    std::vector<uint8_t> bytes;
    for (uint32_t word : {32u, 1u, 5u, 1000u}) {
        // Words are stored with the low byte first: 1000, or 0x3E8, becomes E8 03 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    bytes.insert(bytes.end(), {'s', 'h', 'o', 'r', 't'});
    ByteReader in(bytes);
    EXPECT_FALSE(static_cast<HandleTable&>(maps).Load(in));
    EXPECT_NE(maps.MapOf(kept), nullptr);
    EXPECT_EQ(maps.LiveCount(), 1u);
}

}  // namespace
}  // namespace velquin::testing
