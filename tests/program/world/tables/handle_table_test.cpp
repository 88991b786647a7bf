// The common handle table, through the name table: hand-out order, reuse,
// growth, the saved form and damaged saved tables.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "program/core/saved_file.h"
#include "program/world/tables/name_table.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::LoadTableBytes;
using testing::SavedTableBytes;
using testing::U32Bytes;

// Returns the handles in the order given, so a test can compare hand-out order as well as the set.
// The texts are all alike because only the handles matter here.
std::vector<uint32_t> AddNames(NameTable& table, int count) {
    std::vector<uint32_t> handles;
    for (int i = 0; i < count; ++i) {
        handles.push_back(table.AddText("n"));
    }
    return handles;
}

// Counts down with both ends included: Range(31, 2) gives 30 handles. downTo must be at least 1,
// since an unsigned handle is always >= 0 and the loop would wrap past zero and never end.
std::vector<uint32_t> Range(uint32_t from, uint32_t downTo) {
    std::vector<uint32_t> handles;
    for (uint32_t handle = from; handle >= downTo; --handle) {
        handles.push_back(handle);
    }
    return handles;
}

// Thirty adds use 31 down to 2 and leave only handle 1 free. The next add doubles the capacity to
// 64 and starts again at the new top, 63.
TEST(HandleTable, HandsOutFromTheTopDownAndDoublesWhenOneHandleIsLeft) {
    NameTable table;
    EXPECT_EQ(AddNames(table, 30), Range(31, 2));
    EXPECT_EQ(table.Capacity(), 32u);
    EXPECT_EQ(table.AddText("n"), 63u);
    EXPECT_EQ(table.Capacity(), 64u);
    // With 63 already out, these 31 adds finish the new upper half, 62 down to 32. Handle 1 is
    // then the only one left again, so the next add grows the table to 128 and gets 127.
    EXPECT_EQ(AddNames(table, 31), Range(62, 32));
    EXPECT_EQ(table.AddText("n"), 127u);
    EXPECT_FALSE(table.IsLive(1));
}

// Handles to remove, in order, from a table holding 31 down to 2, then the handles the next adds
// must return. The length of expected also sets how many adds are made.
struct ReuseCase {
    std::vector<uint32_t> removed;
    std::vector<uint32_t> expected;
};

class HandleReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(HandleReuse, FreedHandlesComeBackLastFreedFirst) {
    NameTable table;
    AddNames(table, 30);
    for (uint32_t handle : GetParam().removed) {
        table.Remove(handle);
    }
    EXPECT_EQ(AddNames(table, static_cast<int>(GetParam().expected.size())), GetParam().expected);
}

// A trailing 63 shows that no other freed handle was waiting: once the reused ones are gone only
// handle 1 is left, so the table grows. In the third case the second 7 must not free the handle
// twice, or 7 would be handed out twice.
INSTANTIATE_TEST_SUITE_P(Cases, HandleReuse,
                         ::testing::Values(ReuseCase{{7}, {7}}, ReuseCase{{7, 9}, {9, 7}},
                                           // An empty or out-of-range handle frees nothing.
                                           ReuseCase{{7, 7, 0, 1, 32, 99}, {7, 63}},
                                           ReuseCase{{2, 31, 15}, {15, 31, 2, 63}}));

TEST(HandleTable, LooksUpOnlyHandlesInRange) {
    NameTable table;
    const uint32_t handle = table.AddText("kept");
    EXPECT_STREQ(table.TextOf(handle), "kept");
    // The first add got 31 in a table of capacity 32, so these are the two handles below the
    // hand-out range, the first one past the capacity, and the largest value.
    for (uint32_t outside : {0u, 1u, 32u, 0xFFFFFFFFu}) {
        EXPECT_EQ(table.Get(outside), nullptr) << outside;
    }
}

TEST(HandleTable, SavesLiveHandlesAscendingAndLoadsThemUnderTheSameNumbers) {
    NameTable table;
    AddNames(table, 27);  // 31 down to 5
    // Leaves 5, 30 and 31 live, with 6 the last one freed.
    for (uint32_t handle = 29; handle >= 6; --handle) {
        table.Remove(handle);
    }
    const std::string bytes = SavedTableBytes(table);
    ASSERT_GE(bytes.size(), 12u);
    // The saved form opens with the capacity and the live count, then the entries from the lowest
    // handle up, so the third number is handle 5.
    EXPECT_EQ(bytes.substr(0, 12), U32Bytes(32) + U32Bytes(3) + U32Bytes(5));

    NameTable loaded;
    loaded.AddText("dropped by the load");
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    EXPECT_EQ(loaded.LiveCount(), 3u);
    for (uint32_t handle : {5u, 30u, 31u}) {
        EXPECT_STREQ(loaded.TextOf(handle), "n") << handle;
    }
    // The order of freeing is not saved. The table that was saved would reuse 6 next, while the
    // loaded one hands out its highest free handle, 29.
    EXPECT_EQ(loaded.AddText("n"), 29u);
    EXPECT_EQ(SavedTableBytes(loaded).substr(0, 8), U32Bytes(32) + U32Bytes(4));
}

TEST(HandleTable, LoadsAGrownTableWithItsCapacity) {
    NameTable table;
    AddNames(table, 40);
    NameTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, SavedTableBytes(table)));
    EXPECT_EQ(loaded.Capacity(), 64u);
    EXPECT_EQ(SavedTableBytes(loaded), SavedTableBytes(table));
}

// An entry as the name table saves it: capacity, length, substituted text.
std::string NameEntry(uint32_t handle) {
    // The handle comes before the name's own fields. A length of zero means no text bytes follow.
    return U32Bytes(handle) + U32Bytes(0) + U32Bytes(0);
}

struct DamagedCase {
    const char* what;
    std::string bytes;
};

class DamagedTable : public ::testing::TestWithParam<DamagedCase> {};

// Comparing the saved bytes covers capacity, handles and texts together, so a load that fails
// halfway through its entries may not have touched the table.
TEST_P(DamagedTable, FailsTheLoadAndKeepsTheTable) {
    NameTable table;
    const uint32_t kept = table.AddText("kept");
    const std::string before = SavedTableBytes(table);
    EXPECT_FALSE(LoadTableBytes(table, GetParam().bytes));
    EXPECT_EQ(SavedTableBytes(table), before);
    EXPECT_STREQ(table.TextOf(kept), "kept");
}

// Each case breaks one rule of the layout: capacity, count, then per entry the handle, name
// capacity, length and text. "Text past the end", for example, promises 9 bytes for handle 5 and
// supplies 3. The zero-byte case passes an explicit length because a string built from the bare
// literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    ::testing::Values(
        DamagedCase{"empty file", ""}, DamagedCase{"no count", U32Bytes(32)},
        DamagedCase{"capacity 0", U32Bytes(0) + U32Bytes(0)},
        DamagedCase{"capacity below the first", U32Bytes(31) + U32Bytes(0)},
        DamagedCase{"absurd capacity", U32Bytes(0xFFFFFFFF) + U32Bytes(0)},
        DamagedCase{"count not below the capacity", U32Bytes(32) + U32Bytes(32)},
        DamagedCase{"handle 0", U32Bytes(32) + U32Bytes(1) + NameEntry(0)},
        DamagedCase{"handle at the capacity", U32Bytes(32) + U32Bytes(1) + NameEntry(32)},
        DamagedCase{"duplicate handle", U32Bytes(32) + U32Bytes(2) + NameEntry(5) + NameEntry(5)},
        DamagedCase{"fewer entries than counted", U32Bytes(32) + U32Bytes(2) + NameEntry(5)},
        DamagedCase{"text past the end",
                    U32Bytes(32) + U32Bytes(1) + U32Bytes(5) + U32Bytes(9) + U32Bytes(9) + "abc"},
        DamagedCase{"capacity below the length",
                    U32Bytes(32) + U32Bytes(1) + U32Bytes(5) + U32Bytes(1) + U32Bytes(2) + "ab"},
        DamagedCase{"absurd name capacity",
                    U32Bytes(32) + U32Bytes(1) + U32Bytes(5) + U32Bytes(0xFFFFFFFF) + U32Bytes(0)},
        DamagedCase{"zero byte inside a text", U32Bytes(32) + U32Bytes(1) + U32Bytes(5) +
                                                   U32Bytes(2) + U32Bytes(2) +
                                                   std::string("a\0", 2)}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // GoogleTest accepts only letters, digits and underscores in these names, so "capacity
            // 0" becomes "capacity_0". Descriptions must still differ after this. The cast keeps
            // negative char values out of isalnum, where they are undefined.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(HandleTable, ClearFreesEveryHandleLastFreedFirst) {
    NameTable table;
    AddNames(table, 40);
    table.Clear();
    EXPECT_EQ(table.LiveCount(), 0u);
    // Clearing runs from the lowest handle up, so 63 is freed last and comes back first.
    EXPECT_EQ(AddNames(table, 2), (std::vector<uint32_t>{63, 62}));
}

// Entries of a kind whose Destroy makes a new entry, as an object's Destroy
// may create another object. The table logs the marks it destroys and those
// of loaded entries it drops.
struct Marked {
    uint32_t mark = 0;
};

class SpawningTable : public HandleTableOf<Marked> {
  public:
    // Spawning stops first so that the clear can finish. The clear has to run here, because once
    // this destructor ends virtual calls no longer reach DestroyEntry below.
    ~SpawningTable() override {
        spawns = 0;
        Clear();
    }

    uint32_t AddMark(uint32_t mark) { return Add(std::make_unique<Marked>(Marked{mark})); }

    // How many more entries destroying one makes, each with the next mark.
    int spawns = 0;
    std::vector<uint32_t> destroyed;
    std::vector<uint32_t> discarded;

  protected:
    bool LoadEntry(ByteReader& in, uint32_t /*handle*/, std::unique_ptr<Marked>& entry) override {
        entry = std::make_unique<Marked>();
        return ReadU32(in, entry->mark);
    }
    void SaveEntry(const Marked& entry, SaveBuffer& out) const override { out.U32(entry.mark); }
    // Adds to the table while it is in the middle of destroying an entry. With spawns at 2,
    // destroying mark 1 makes mark 2, destroying that makes mark 3, and the chain ends there.
    void DestroyEntry(Marked* entry) override {
        destroyed.push_back(entry->mark);
        if (spawns > 0) {
            --spawns;
            AddMark(entry->mark + 1);
        }
        delete entry;
    }
    void DiscardLoadedEntry(Marked* entry) override {
        discarded.push_back(entry->mark);
        delete entry;
    }
};

// Marks take handles from 31 down but are saved in ascending handle order, so {50, 60} writes 60
// at handle 30 before 50 at 31.
std::string SavedMarks(std::initializer_list<uint32_t> marks) {
    SpawningTable table;
    for (uint32_t mark : marks) {
        table.AddMark(mark);
    }
    return SavedTableBytes(table);
}

// Destroying the entry at 31 makes one at 30, below the clear's position.
TEST(HandleTable, ALoadFirstDestroysWhatTheClearedEntriesMake) {
    const std::string bytes = SavedMarks({50, 60});
    SpawningTable table;
    table.AddMark(1);
    table.spawns = 2;
    ASSERT_TRUE(LoadTableBytes(table, bytes));
    EXPECT_EQ(table.destroyed, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(SavedTableBytes(table), bytes);
}

TEST(HandleTable, ALoadEndsAndIsRefusedWhenDestroyedEntriesMakeNewOnesForEver) {
    const std::string bytes = SavedMarks({50});
    SpawningTable table;
    table.AddMark(1);
    table.spawns = std::numeric_limits<int>::max();
    // Unlike a load of damaged bytes, this refusal does not keep the old contents: mark 1 has been
    // destroyed by then.
    EXPECT_FALSE(LoadTableBytes(table, bytes));
    // The entry read from the bytes never joined the table, so it is discarded rather than
    // destroyed and spawns nothing.
    EXPECT_EQ(table.discarded, (std::vector<uint32_t>{50}));
    // The entry the last pass made stays, with its Destroy still to come.
    EXPECT_EQ(table.LiveCount(), 1u);
    table.spawns = 0;
    EXPECT_TRUE(table.Clear());
    EXPECT_EQ(table.LiveCount(), 0u);
}

TEST(HandleTable, TakingALoadedTableActsAsLoadingItAndEmptiesTheOther) {
    const std::string bytes = SavedMarks({50, 60, 70});
    SpawningTable spare;
    ASSERT_TRUE(LoadTableBytes(spare, bytes));
    // Opens a gap between 29 and 31, so the free handles to be taken over include one among the
    // live ones. Both tables must hand out 30 next.
    spare.Remove(30);
    SpawningTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, SavedTableBytes(spare)));
    SpawningTable table;
    table.AddMark(1);
    ASSERT_TRUE(table.TakeLoaded(spare));
    EXPECT_EQ(table.destroyed, (std::vector<uint32_t>{1}));
    EXPECT_EQ(SavedTableBytes(table), SavedTableBytes(loaded));
    EXPECT_EQ(table.AddMark(80), loaded.AddMark(80)) << "the same free handles, in the same order";
    EXPECT_EQ(spare.LiveCount(), 0u);
    EXPECT_EQ(spare.Capacity(), HandleTable::kInitialCapacity);
    EXPECT_EQ(spare.AddMark(90), 31u);
}

TEST(HandleTable, ATableThatCannotBeEmptiedTakesNothing) {
    SpawningTable spare;
    ASSERT_TRUE(LoadTableBytes(spare, SavedMarks({50})));
    SpawningTable table;
    table.AddMark(1);
    table.spawns = std::numeric_limits<int>::max();
    EXPECT_FALSE(table.TakeLoaded(spare));
    // The refused take leaves the source whole, so its entries are not lost.
    EXPECT_EQ(SavedTableBytes(spare), SavedMarks({50}));
    table.spawns = 0;
}

}  // namespace
}  // namespace velquin
