// The smart monster's looking ahead: the quarter turns of a wall follower,
// the test of a way against other objects and the map, and the straight
// walk tried in thought toward the heroine, which leaves the monster where
// it stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/monster/monster_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;

// A smart monster at (100, 100): its smart box spans 111 to 121 both ways.
constexpr int32_t kAt = 100;

// Puts a smart monster at a known place and calls the plug-in's exported movement functions
// directly, without stepping the world, so each result depends only on the block and the
// arguments. A test opens the ground first, then makes the monster, then changes its block.
class SmartMoveTest : public MonsterTest {
  protected:
    uint32_t SmartMonster() const { return MakeMonster(kAt, kAt, monster_ai::kSmart); }
    // The exports take the object itself, while the fixture deals in numeric handles.
    static GameObject* Object(uint32_t monster) { return services().GetGameObject(monster); }
};

// A course, a turning mode and the course expected back, with y growing downward. Mode 1 turns
// clockwise and mode 3 counter-clockwise; the other modes tried, 0 and 2, change nothing.
struct TurnCase {
    const char* name;
    float vx;
    float vy;
    int32_t mode;
    float turnedX;
    float turnedY;
};

class SmartTurnTest : public SmartMoveTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SmartTurnTest, TurnsAQuarterAtTheWalkingSpeed) {
    const TurnCase& c = GetParam();
    OpenGround(std::string("turn-") + c.name);
    const uint32_t monster = SmartMonster();
    // Differs from the size of every course in the cases, so a result of 3 shows that the speed
    // comes from the block and only the direction from the course.
    Block(monster).walkSpeed = 3;
    // The signature is written by hand and the compiler cannot check it against the export, so a
    // change to TurnSMonster must be repeated here.
    auto turn = Export<void (*)(GameObject*, float*, float*, int32_t)>("TurnSMonster");
    ASSERT_NE(turn, nullptr);
    // Copies, because the function writes the turned course back through its pointers.
    float vx = c.vx;
    float vy = c.vy;
    turn(Object(monster), &vx, &vy, c.mode);
    EXPECT_EQ(vx, c.turnedX);
    EXPECT_EQ(vy, c.turnedY);
}

// Clockwise takes the signs of (vx, vy) to those of (-vy, vx): right (2, 0) becomes down (0, 3).
// Counter-clockwise takes them to (vy, -vx): the diagonal (1, 1) becomes (3, -3). A component of
// -0.5 counts as none, while 1.5 still gives a full 3.
INSTANTIATE_TEST_SUITE_P(Turns, SmartTurnTest,
                         ::testing::Values(TurnCase{"RightTurnsDownClockwise", 2, 0, 1, 0, 3},
                                           TurnCase{"DownTurnsLeftClockwise", 0, 1.5F, 1, -3, 0},
                                           TurnCase{"AFractionIsNoCourse", -0.5F, 0, 1, 0, 0},
                                           TurnCase{"RightTurnsUpCounterClockwise", 2, 0, 3, 0, -3},
                                           TurnCase{"UpTurnsLeftCounterClockwise", 0, -7, 3, -3, 0},
                                           TurnCase{"ADiagonalTurnsToo", 1, 1, 3, 3, -3},
                                           TurnCase{"ModeTwoLeavesIt", 2, -1.5F, 2, 2, -1.5F},
                                           TurnCase{"ModeZeroLeavesIt", 2, 0, 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Objects are placed as single pixels and the map as solid tiles, so the two kinds of obstacle are
// tried separately.
enum class Blocker { kNone, kObjectAhead, kObjectOnTheBox, kMapAhead };

struct WayCase {
    const char* name;
    Blocker blocker;
    float vx;
    float vy;
    int32_t open;
};

class SmartWayTest : public SmartMoveTest, public ::testing::WithParamInterface<WayCase> {};

// A move of 8 to the right probes column 129, in tile column 8.
TEST_P(SmartWayTest, AWayIsOpenUnlessSomethingStandsInIt) {
    const WayCase& c = GetParam();
    std::vector<Pixel> walls;
    if (c.blocker == Blocker::kObjectAhead) {
        // The right edge of the box, 121, moved by 8 gives 129, and row 116 is the middle of the
        // box.
        walls.push_back({129, 116});
    } else if (c.blocker == Blocker::kObjectOnTheBox) {
        // Inside the box from 111 to 121, so the monster already stands on the object before it
        // moves.
        walls.push_back({115, 115});
    }
    MapFile map = GroundWithWalls(walls);
    if (c.blocker == Blocker::kMapAhead) {
        SolidCells(map.layers[kLayer], 8, 8, 0, 19);
    }
    OpenGround(std::string("way-") + c.name, map);
    const uint32_t monster = SmartMonster();
    // Neither value occurs among the tried courses, so a test that left its trial course in the
    // block would be caught below.
    Block(monster).vx = 5;
    Block(monster).vy = 6;
    auto test = Export<int32_t (*)(GameObject*, float, float, int32_t)>("TestDirectionalCollision");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test(Object(monster), c.vx, c.vy, 0), c.open);
    EXPECT_EQ(Block(monster).x, kAt) << "the test moves nothing";
    EXPECT_EQ(Block(monster).vx, 5);
    EXPECT_EQ(Block(monster).vy, 6);
}

// A move of (8, 8) takes the box to rows 119 to 129, past the pixel in row 116, so that way is
// open. An object already under the box blocks a move of (0, 8), though the moved box no longer
// covers row 115; only standing still is open there.
INSTANTIATE_TEST_SUITE_P(
    Ways, SmartWayTest,
    ::testing::Values(WayCase{"OpenGround", Blocker::kNone, 8, 0, 1},
                      WayCase{"AnObjectAhead", Blocker::kObjectAhead, 8, 0, 0},
                      WayCase{"AnObjectAheadStopsOnlyThatWay", Blocker::kObjectAhead, 8, 8, 1},
                      WayCase{"AnObjectOnTheBox", Blocker::kObjectOnTheBox, 0, 8, 0},
                      WayCase{"StandingStillIsOpenOnAnObject", Blocker::kObjectOnTheBox, 0, 0, 1},
                      WayCase{"TheMapAhead", Blocker::kMapAhead, 8, 0, 0},
                      WayCase{"TheMapBehind", Blocker::kMapAhead, -8, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    bool wall;
    bool inLine;
};

class SmartLineTest : public SmartMoveTest, public ::testing::WithParamInterface<LineCase> {};

// The heroine stands far to the right; a wall may rise between.
TEST_P(SmartLineTest, AStraightWalkReachesHerUnlessAWallStandsBetween) {
    const LineCase& c = GetParam();
    MapFile map = Ground();
    if (c.wall) {
        // A wall one tile wide over rows 0 to 19, between the monster and the heroine at 360.
        SolidCells(map.layers[kLayer], 15, 15, 0, 19);
    }
    OpenGround(std::string("line-") + c.name, map, 360, 80);
    const uint32_t monster = SmartMonster();
    MonsterData& block = Block(monster);
    block.walkSpeed = 2;
    // Heads left, away from her, so a trial walk that failed to restore the course would leave a
    // visible change.
    block.vx = -2;
    block.vy = 0;
    auto inLine = Export<uint8_t (*)(GameObject*, int32_t, int32_t)>("PlayerInLineSMonster");
    ASSERT_NE(inLine, nullptr);
    // The pair -1, -1 asks about the heroine herself; other coordinates name the point to reach,
    // as the last call does.
    EXPECT_EQ(inLine(Object(monster), -1, -1), c.inLine ? 1 : 0);
    // The comparison is exact, so the place must be put back as it was, not merely walked back
    // close to it.
    EXPECT_EQ(block.x, kAt);
    EXPECT_EQ(block.y, kAt);
    EXPECT_EQ(block.walkSpeed, 2);
    EXPECT_EQ(block.vx, -2);
    EXPECT_EQ(block.vy, 0);
    // A point of the test's own, on the monster's side of the wall.
    EXPECT_EQ(inLine(Object(monster), 200, 116), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, SmartLineTest,
                         ::testing::Values(LineCase{"ClearLine", false, true},
                                           LineCase{"WallBetween", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin::testing
