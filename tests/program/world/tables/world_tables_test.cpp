// The saved table context and the object swap.
#include <gtest/gtest.h>

#include "tests/program/world/world_fixture.h"

namespace velquin {
namespace {

// Makes distinct marker pointers, such as 0x2000 for 2. They are compared but not followed, so no
// real table is needed.
NameTable* Names(int i) {
    return reinterpret_cast<NameTable*>(static_cast<uintptr_t>(0x1000 * i));
}

// The pushes save 1 and then 2, so the pops bring back 2 and then 1, dropping whatever was set in
// between. The third pop finds nothing saved and must leave 5 in place.
TEST(TableContext, PopsRestoreInReverseOrderAndAnEmptyStackChangesNothing) {
    const WorldTables before = CurrentWorldTables();
    WorldTables& current = CurrentWorldTables();
    current.names = Names(1);
    PushTableContext();
    current.names = Names(2);
    PushTableContext();
    current.names = Names(3);
    PopTableContext();
    EXPECT_EQ(current.names, Names(2));
    current.names = Names(4);
    PopTableContext();
    EXPECT_EQ(current.names, Names(1));
    current.names = Names(5);
    PopTableContext();
    EXPECT_EQ(current.names, Names(5));
    // Puts the real tables back, so that no marker pointer stays current for a later test.
    CurrentWorldTables() = before;
}

// The context holds the names but not the objects: after the pop the names are back, while objects
// keeps the null that was assigned after the push.
TEST(TableContext, KeepsTheOtherWorldTables) {
    testing::WorldFixture fixture;
    PushTableContext();
    CurrentWorldTables() = WorldTables{};
    PopTableContext();
    EXPECT_EQ(CurrentWorldTables().names, &fixture.world.names);
    EXPECT_EQ(CurrentWorldTables().objects, nullptr);
}

TEST(ObjectSwap, MakesThePlayModesTablesCurrentBehindAMenuAndRestoresTheMenus) {
    testing::WorldFixture fixture;
    fixture.OpenMenuAbovePlayMode();
    {
        // The swap lasts as long as this object lives. The inner block ends it, so the checks
        // below see the menu's tables again.
        PlayModeTablesScope scope;
        EXPECT_EQ(CurrentWorldTables().names, &fixture.world.names);
        EXPECT_EQ(CurrentWorldTables().objects, &fixture.world.objects);
    }
    EXPECT_EQ(CurrentWorldTables().names, &fixture.menuNames);
    EXPECT_EQ(CurrentWorldTables().objects, nullptr);
}

// The scope must change nothing in either case: without a play mode the fixture's own objects stay
// current, and with an active one the menu names stay.
TEST(ObjectSwap, LeavesTheTablesWhenThePlayModeIsActiveOrMissing) {
    testing::WorldFixture fixture;
    {
        PlayModeTablesScope scope;  // no play mode
        EXPECT_EQ(CurrentWorldTables().objects, &fixture.world.objects);
    }
    fixture.OpenMenuAbovePlayMode();
    fixture.ActivatePlayMode();
    PlayModeTablesScope scope;
    EXPECT_EQ(CurrentWorldTables().names, &fixture.menuNames);
}

}  // namespace
}  // namespace velquin
