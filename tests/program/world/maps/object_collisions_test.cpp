// Collisions between probe objects through the real services: rectangles
// registered on "COLLISIONRECT" in the grid of their map, tests that tell both
// sides, handlers that destroy themselves mid-test, and the services that find
// objects by position and name.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "program/world/maps/collision_grids.h"
#include "program/world/maps/map_table.h"
#include "tests/program/world/probe_fixture.h"

namespace velquin {
namespace {

using testing::kFirst;

using Lines = std::vector<std::string>;

// Puts a map table with one empty map behind the probe objects, so that the rectangles they
// register and the tests they run meet in a real grid.
class Collisions : public testing::ProbeTest {
  protected:
    void SetUp() override {
        ProbeTest::SetUp();
        // Loading no name still gives an entry with a grid, so these tests need no map file.
        map_ = maps_.Load(nullptr).handle;
        ASSERT_NE(maps_.GridOf(map_), nullptr);
        CurrentWorldTables().maps = &maps_;
        // The object table gets the same maps as the services, because its step clears the grids
        // and a destroyed object has to leave them.
        objects().SetCollisions(&maps_);
    }
    void TearDown() override {
        ProbeTest::TearDown();
        // Comes after the base has taken the objects down, which may still reach the grids, and
        // before the member maps_ is destroyed.
        objects().SetCollisions(nullptr);
    }

    // Each probe is created on the fixture's map, since objects meet only in the grid of the map
    // they share.
    uint32_t Create(const char* behaviour, const char* instance = "probe") {
        return CreateProbe(behaviour, instance, map_);
    }

    // The step's "COLLISION" messages and test results.
    static Lines TakeCollisionLog() {
        Lines lines;
        // TakeLog also empties the log, so each call covers what happened since the previous one;
        // lines of other kinds are dropped here.
        for (const std::string& line : TakeLog(kFirst)) {
            if (line.find(" COLLISION ") != std::string::npos ||
                line.find(" hits ") != std::string::npos ||
                line.find(" destroy ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    MapTable maps_{nullptr};
    uint32_t map_ = 0;
};

// Has the same edges as the rectangle a probe registers. The right edge is outside for a point
// test: x 15 misses where x 0 hits.
constexpr Rect kProbeRect{0, 0, 15, 15};

// The tester is 28 and the rectangles belong to 31, 30 and 29. For each hit the object struck
// hears first and the tester second, and the list of hits closes with the tester's own handle
// instead of a 0.
TEST_F(Collisions, ATestTellsBothSidesInRingOrderAndListsTheHitsEndedByTheTester) {
    Create("rect");
    Create("rect");
    Create("rect");
    Create("hero tester");
    objects().Update();
    EXPECT_EQ(TakeCollisionLog(),
              (Lines{"ProbeFirst message 29 COLLISION 28 0", "ProbeFirst message 28 COLLISION 29 0",
                     "ProbeFirst message 30 COLLISION 28 0", "ProbeFirst message 28 COLLISION 30 0",
                     "ProbeFirst message 31 COLLISION 28 0", "ProbeFirst message 28 COLLISION 31 0",
                     "ProbeFirst hits 28 29 30 31 28"}));
}

// Objects of one class do not collide with each other: the Hero tester 28 passes over the Hero 30
// and the Probe tester 29 passes over the Probe 31.
TEST_F(Collisions, ObjectsOfTheTestersClassAreLeftOut) {
    Create("rect");         // 31, Probe
    Create("rect hero");    // 30, Hero
    Create("tester");       // 29, Probe
    Create("tester hero");  // 28, Hero
    objects().Update();
    EXPECT_EQ(TakeCollisionLog(),
              (Lines{"ProbeFirst message 31 COLLISION 28 0", "ProbeFirst message 28 COLLISION 31 0",
                     "ProbeFirst hits 28 31 28", "ProbeFirst message 30 COLLISION 29 0",
                     "ProbeFirst message 29 COLLISION 30 0", "ProbeFirst hits 29 30 29"}));
}

// The first rectangle's object destroys itself on its message: the test goes
// on through the ring, and the object's rectangle is gone.
TEST_F(Collisions, AnObjectThatDestroysItselfMidTestLeavesTheTestWalking) {
    // Created first, so the tester is 31 here and the object that destroys itself is 29, the first
    // to be struck. The tester still hears of 29 after it is gone, and 29 stays in the list of
    // hits.
    const uint32_t tester = Create("hero tester");
    Create("rect");
    const uint32_t doomed = Create("rect die-on-collision");
    objects().Update();
    EXPECT_EQ(TakeCollisionLog(),
              (Lines{"ProbeFirst message 29 COLLISION 31 0", "ProbeFirst destroy 29",
                     "ProbeFirst message 31 COLLISION 29 0", "ProbeFirst message 30 COLLISION 31 0",
                     "ProbeFirst message 31 COLLISION 30 0", "ProbeFirst hits 31 29 30 31"}));
    EXPECT_FALSE(objects().IsLive(doomed));
    EXPECT_EQ(services().GetCollisionRect(doomed, map_), nullptr);
    EXPECT_TRUE(objects().IsLive(tester));
}

TEST_F(Collisions, WithoutMapOrOnALayerTheGridLacksNothingIsHit) {
    const uint32_t target = Create("rect");
    const uint32_t tester = Create("hero");
    objects().Update();
    // Drops the lines of the step, so that the empty log checked at the end speaks for the calls
    // below alone.
    TakeLog(kFirst);
    struct Case {
        uint32_t map;
        int32_t layer;
    };
    // Map 0 and an unknown handle have no grid. The map was loaded without a file, so its grid has
    // layer 0 but no layer 1, and the negative layers down to INT_MIN must be turned away before
    // they serve as an index.
    const Case cases[] = {{0, 0}, {map_ + 1, 0}, {map_, 1}, {map_, -1}, {map_, INT_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(services().CheckCollisions(tester, &kProbeRect, c.layer, c.map), nullptr)
            << c.map << " " << c.layer;
        EXPECT_FALSE(
            services().CheckPointCollision(tester, 5, 5, c.layer, c.map, nullptr, nullptr));
        // Adding a rectangle there is ignored too, and must not fall back to another layer of the
        // same map.
        services().AddCollisionRect(tester, &kProbeRect, c.layer, c.map);
        EXPECT_EQ(services().GetCollisionRect(tester, c.map), nullptr);
    }
    EXPECT_TRUE(TakeLog(kFirst).empty());
    EXPECT_NE(services().GetCollisionRect(target, map_), nullptr);
    // Without a rectangle there is nothing to test, even where map and layer exist.
    EXPECT_EQ(services().CheckCollisions(tester, nullptr, 0, map_), nullptr);
}

TEST_F(Collisions, PointTestsUseTheObjectsNames) {
    Create("rect", "a");  // 31
    const uint32_t tester = Create("hero");
    objects().Update();
    TakeLog(kFirst);
    struct Case {
        int32_t x, y;
        const char* classFilter;
        const char* instanceFilter;
        // What the call returns, kept apart from whether the two objects are told of each other.
        bool hit;
        bool collided;
    };
    // The filters name what is passed over: the target, a Probe called a, is missed for Probe
    // alone and for Probe with a, but struck for Probe with b. For Chest the call reports a hit,
    // yet no message is sent.
    const Case cases[] = {
        {0, 0, nullptr, nullptr, true, true},   {15, 5, nullptr, nullptr, false, false},
        {5, 5, "Probe", nullptr, false, false}, {5, 5, "Probe", "a", false, false},
        {5, 5, "Probe", "b", true, true},       {5, 5, "Chest", nullptr, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services().CheckPointCollision(tester, c.x, c.y, 0, map_, c.classFilter,
                                                 c.instanceFilter),
                  c.hit)
            << c.x << " " << (c.classFilter ? c.classFilter : "") << " "
            << (c.instanceFilter ? c.instanceFilter : "");
        const Lines expected = c.collided ? Lines{"ProbeFirst message 31 COLLISION 30 0",
                                                  "ProbeFirst message 30 COLLISION 31 0"}
                                          : Lines{};
        EXPECT_EQ(TakeCollisionLog(), expected);
    }
}

// A rectangle can leave the grid in three ways: by request, with its object, or when a step clears
// the grid and the objects register again.
TEST_F(Collisions, RectanglesGoWhenRemovedWhenTheirObjectGoesAndAtTheNextStep) {
    const uint32_t first = Create("rect");
    const uint32_t second = Create("rect");
    objects().Update();
    const Rect* rect = services().GetCollisionRect(first, map_);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 15);
    // The pointer that came from the look-up is handed straight back to name the rectangle. It is
    // not used afterwards; the step below is followed by a new look-up.
    services().RemoveCollisionRects(first, rect, 0, map_);
    EXPECT_EQ(services().GetCollisionRect(first, map_), nullptr);
    services().DestroyObject(second);
    EXPECT_EQ(services().GetCollisionRect(second, map_), nullptr);

    const Rect extra{100, 100, 120, 120};
    services().AddCollisionRect(first, &extra, 0, map_);
    // The step clears the grid before the probe registers again, so the extra rectangle at 100 is
    // gone and the one found starts at 0.
    objects().Update();
    rect = services().GetCollisionRect(first, map_);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 0);
    // Equal edges are enough to name a rectangle; it need not be the one the probe passed in.
    services().RemoveCollisionRects(first, &kProbeRect, 0, map_);
    EXPECT_EQ(services().GetCollisionRect(first, map_), nullptr);
}

TEST_F(Collisions, TheNearestObjectOfAClassWinsAndTheLowerHandleOnATie) {
    Create("x=10 y=0");      // 31
    Create("x=3 y=4");       // 30
    Create("x=-3 y=-4");     // 29
    Create("hero x=0 y=0");  // 28
    struct Case {
        const char* className;
        int32_t x, y;
        uint32_t nearest;
    };
    // From 0,0 the probes 30 and 29 are equally far, 9 + 16 = 25 squared, and the lower handle 29
    // wins. From 9,1 probe 31 is nearest with 1 + 1 = 2. No class name admits every object, and a
    // class without objects gives 0.
    const Case cases[] = {{"Probe", 0, 0, 29},
                          {"Probe", 9, 1, 31},
                          {"Hero", 9, 1, 28},
                          {nullptr, 1, 1, 28},
                          {"Chest", 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(services().FindNearestObject(c.className, c.x, c.y, 0), c.nearest)
            << (c.className ? c.className : "any") << " " << c.x;
    }
}

TEST_F(Collisions, FarPositionsDoNotWrapRoundToNearOnes) {
    Create("x=60000 y=0");  // 31: 3.6e9 squared, beyond 32 bits
    Create("x=100 y=0");    // 30
    // In a signed 32-bit number 3,600,000,000 would wrap to -694,967,296, less than the 10,000 of
    // object 30, and the far object would win.
    EXPECT_EQ(services().FindNearestObject("Probe", 0, 0, 0), 30u);
}

TEST_F(Collisions, ClassAndInstanceNamesComeFromTheNameTable) {
    const uint32_t door = Create("hero", "door");
    EXPECT_STREQ(services().GetObjectClassName(door), "Hero");
    EXPECT_STREQ(services().GetObjectInstanceName(door), "door");
    // A handle without an object gives null rather than an empty text.
    EXPECT_EQ(services().GetObjectClassName(door + 1), nullptr);
    EXPECT_EQ(services().GetObjectInstanceName(0), nullptr);
}

// The tests' one look-up per object: whether it exists and, when it does,
// its class name's text, null when the name has no entry.
TEST_F(Collisions, TheClassLookUpTellsAMissingObjectFromAMissingName) {
    const uint32_t hero = Create("hero");
    const uint32_t nameless = Create("rect");
    // Takes the class name out of the name table while the object stays live, which is how an
    // object comes to have no class name.
    services().ReleaseName(objects().Get(nameless)->className);
    const CurrentObjects world;
    const char* className = "unset";
    EXPECT_TRUE(world.FindClassName(hero, className));
    EXPECT_STREQ(className, "Hero");
    // The object exists, so the answer is true and the name is overwritten with null.
    EXPECT_TRUE(world.FindClassName(nameless, className));
    EXPECT_EQ(className, nullptr);
    // Set again so that the last check can show that a failed look-up leaves the caller's variable
    // as it was.
    className = "unset";
    EXPECT_FALSE(world.FindClassName(hero + 1, className));
    EXPECT_FALSE(world.FindClassName(0, className));
    EXPECT_STREQ(className, "unset");
}

}  // namespace
}  // namespace velquin
