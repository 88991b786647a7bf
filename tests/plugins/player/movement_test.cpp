// The heroine's movement through the real step on small maps: sliding round
// obstacles, narrow corridors, the songbird's way over them, the map's
// bounds, the fall from a ledge, the knock-back after a hit and the walk to a
// script target. The script walk drives her, as it sets the step's movement
// from inside the step.
#include <ostream>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "tests/plugins/player/player_fixture.h"
#include "tests/plugins/player/wall_tester_exports.h"

namespace velquin::testing {
namespace {

constexpr int kLayer = 1;

// A map entry of the WallTester's wall: a rectangle on a layer.
MapObjectEntry WallEntry(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t layer) {
    MapObjectEntry entry;
    entry.createName = kCreateWall;
    entry.instanceName = "wall";
    entry.properties = {IntProperty("Left", left), IntProperty("Top", top),
                        IntProperty("Right", right), IntProperty("Bottom", bottom),
                        IntProperty("Layer", layer)};
    return entry;
}

// Solid cells on a layer, columns and rows inclusive.
void SolidCells(MapLayer& layer, int firstColumn, int lastColumn, int firstRow, int lastRow,
                uint8_t shape = kShapeSolid, uint8_t attribute = 0) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            SetCell(layer, column, row, -1, shape, attribute);
        }
    }
}

// Table rows show their names in the tests' output.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class MovementTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        OpenPlayWithHeroine();
        ASSERT_NE(HeroineObject(), nullptr);
    }

    // A map of two layers and the extra top layer, walls allowed on it.
    static MapFile OpenMap(int width, int height) {
        MapFile map = EmptyMap(width, height, 2);
        map.plugins = {kWallTesterLibrary};
        return map;
    }

    // Puts her on the map, shown from the next step on.
    uint32_t Enter(const std::string& stem, const MapFile& map, float x, float y,
                   int32_t layer = kLayer) {
        return PutHeroineOn(WriteMap(stem, map), x, y, layer);
    }

    // Sends her on a script walk to (x, y), out of the user's hands.
    void WalkTo(int32_t x, int32_t y) {
        PlayerData& data = Data();
        data.scripted = 1;
        data.controllable = 0;
        data.scriptTargetX = x;
        data.scriptTargetY = y;
    }
    // A walk far enough that no step of it snaps onto the target.
    void WalkToward(int signX, int signY) {
        const PlayerData& data = Data();
        WalkTo(static_cast<int32_t>(data.x) + signX * 200,
               static_cast<int32_t>(data.y) + signY * 200);
    }

    void BecomeBird() {
        PlayerData& data = Data();
        SpecialStateSlot& bird = data.specialStates[special_state::kSongbird];
        bird.active = 1;
        bird.timed = 1;
        bird.endTick = os::GetTickCount() + 60000;
        data.birdEndTick = bird.endTick;
    }
};

// A block of solid tiles, pixels 128 to 191 across and 96 to 143 down.
MapFile BlockMap() {
    MapFile map = EmptyMap(30, 20, 2);
    SolidCells(map.layers[kLayer], 8, 11, 6, 8);
    return map;
}

struct SlideCase {
    const char* name;
    float x;
    float y;
    int signX;  // the way she walks
    int signY;
    int32_t movedX;  // where one step takes her
    int32_t movedY;
    int32_t facing;
};

// The diagonals run into a side of the block and slide along it; the
// straight ways catch a corner of the box on a corner of the block and slide
// off it diagonally, to the side that is free; straight into a side, she
// stops.
const SlideCase kSlides[] = {
    {"down-right onto the top", 140, 31, 1, 1, 5, 0, 1},
    {"up-right under the bottom", 140, 104, 1, -1, 5, 0, 1},
    {"up-left along the right side", 188, 70, -1, -1, 0, -5, 2},
    {"down-left along the right side", 188, 60, -1, 1, 0, 5, 0},
    {"down past the top-left corner", 102, 31, 0, 1, -5, 5, 0},
    {"right past the top-left corner", 99, 33, 1, 0, 5, -5, 2},
    {"up past the bottom-left corner", 102, 104, 0, -1, -5, -5, 2},
    {"left past the top-right corner", 188, 33, -1, 0, -5, -5, 2},
    {"down onto the top", 140, 31, 0, 1, 0, 0, 0},
};

TEST_F(MovementTest, SlidesRoundTheBlockInEveryDirectionAtFullSpeed) {
    Enter("block", BlockMap(), 0, 0);
    for (const SlideCase& slide : kSlides) {
        SCOPED_TRACE(slide.name);
        PlayerData& data = Data();
        data.x = slide.x;
        data.y = slide.y;
        data.state = player_state::kStand;
        WalkToward(slide.signX, slide.signY);
        Step();
        EXPECT_EQ(data.x, slide.x + static_cast<float>(slide.movedX));
        EXPECT_EQ(data.y, slide.y + static_cast<float>(slide.movedY));
        EXPECT_EQ(data.facing, slide.facing);
    }
}

TEST_F(MovementTest, SlidesAlongAWallStepAfterStep) {
    Enter("block", BlockMap(), 140, 31);
    WalkToward(1, 1);
    Steps(3);
    EXPECT_EQ(Data().x, 155.0f);
    EXPECT_EQ(Data().y, 31.0f);
}

// Her foot box takes in both of its edges, 25 pixel columns. The doorway in a
// wall of tiles (rows 128 to 143) runs from column 128 to a wall object.
struct CorridorCase {
    const char* name;
    int32_t wallLeft;
    bool passes;
};

class CorridorTest : public MovementTest, public ::testing::WithParamInterface<CorridorCase> {};

TEST_P(CorridorTest, LetsHerThroughOnlyWhenTheFootBoxFits) {
    MapFile map = OpenMap(20, 20);
    SolidCells(map.layers[kLayer], 0, 7, 8, 8);
    SolidCells(map.layers[kLayer], 10, 19, 8, 8);
    map.layers[kLayer].objects = {WallEntry(GetParam().wallLeft, 128, 159, 143, kLayer)};
    // The box's left edge on the doorway's first column.
    Enter("corridor", map, 124, 40);
    WalkTo(124, 200);
    Steps(40);
    const PlayerData& data = Data();
    EXPECT_EQ(data.x, 124.0f);
    if (GetParam().passes) {
        EXPECT_EQ(data.y, 200.0f);
        EXPECT_EQ(data.state, player_state::kStand);
    } else {
        // Her feet stay above the wall.
        EXPECT_LT(data.y + 64, 128.0f);
        EXPECT_GT(data.y, 40.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Doorways, CorridorTest,
                         ::testing::Values(CorridorCase{"AsWideAsTheFootBox", 153, true},
                                           CorridorCase{"OnePixelNarrower", 152, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A column of obstacles, pixels 160 to 175 across, in her way to the right.
enum class Obstacle { kSolidTiles, kBirdWallTiles, kWallObject };

struct BarrierCase {
    const char* name;
    Obstacle obstacle;
    bool bird;
    int32_t character;
    bool passes;
};

class BarrierTest : public MovementTest, public ::testing::WithParamInterface<BarrierCase> {};

TEST_P(BarrierTest, StopsHerOrLetsHerOver) {
    MapFile map = OpenMap(20, 15);
    switch (GetParam().obstacle) {
        case Obstacle::kSolidTiles:
            SolidCells(map.layers[kLayer], 10, 10, 0, 14);
            break;
        case Obstacle::kBirdWallTiles:
            SolidCells(map.layers[kLayer], 10, 10, 0, 14, kShapeFree, 1);
            break;
        case Obstacle::kWallObject:
            map.layers[kLayer].objects = {WallEntry(160, 0, 175, 239, kLayer)};
            break;
    }
    Enter("barrier", map, 100, 100);
    if (GetParam().bird) {
        BecomeBird();
    }
    Data().character = GetParam().character;
    WalkTo(250, 100);
    Steps(40);
    const PlayerData& data = Data();
    if (GetParam().passes) {
        EXPECT_EQ(data.x, 250.0f);
    } else {
        // The right edge of her box stays short of the obstacle.
        EXPECT_LT(data.x + 28, 160.0f);
        EXPECT_GT(data.x, 100.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BarrierTest,
    ::testing::Values(
        BarrierCase{"SolidTilesStopHer", Obstacle::kSolidTiles, false, 2, false},
        BarrierCase{"TheSongbirdFliesOverSolidTiles", Obstacle::kSolidTiles, true, 2, true},
        BarrierCase{"BirdWallTilesLetHerWalk", Obstacle::kBirdWallTiles, false, 2, true},
        BarrierCase{"BirdWallTilesStopTheSongbird", Obstacle::kBirdWallTiles, true, 2, false},
        BarrierCase{"AnObjectStopsHer", Obstacle::kWallObject, false, 2, false},
        BarrierCase{"TheSongbirdFliesOverAnObject", Obstacle::kWallObject, true, 2, true},
        BarrierCase{"OnlyTheHeroineFliesAsASongbird", Obstacle::kSolidTiles, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// On a map 320 by 240 pixels, from a place beyond an edge, one step of 5 with
// the frame the size of the picture drawn last.
struct BoundsCase {
    const char* name;
    float x;
    float y;
    int signX;
    int signY;
    bool bird;
    int32_t width;
    int32_t height;
    float endX;
    float endY;
};

class BoundsTest : public MovementTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, PutHerBackInsideTheMapBeforeSheMoves) {
    const BoundsCase& bounds = GetParam();
    Enter("bounds", OpenMap(20, 15), 100, 100);
    PlayerData& data = Data();
    if (bounds.bird) {
        BecomeBird();
    }
    data.x = bounds.x;
    data.y = bounds.y;
    data.width = bounds.width;
    data.height = bounds.height;
    WalkToward(bounds.signX, bounds.signY);
    Step();
    EXPECT_EQ(data.x, bounds.endX);
    EXPECT_EQ(data.y, bounds.endY);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoundsTest,
    ::testing::Values(BoundsCase{"BeyondTheRight", 300, 100, -1, 0, false, 32, 64, 283, 100},
                      BoundsCase{"BeyondTheBottom", 100, 200, 0, -1, false, 32, 64, 100, 171},
                      BoundsCase{"LeftOfTheLeft", -3, 100, 1, 0, false, 32, 64, 5, 100},
                      BoundsCase{"HighAboveTheTop", 100, -40, 0, 1, false, 32, 64, 100, -28},
                      BoundsCase{"ASongbirdFlyingOut", 300, 100, 1, 0, true, 32, 64, 293, 100},
                      BoundsCase{"ASmallerPictureFlyingOut", 310, 100, 1, 0, true, 20, 20, 305,
                                 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, AStepPutsHerFootBoxInTheCollisionGridWhereSheNowStands) {
    const uint32_t map = Enter("grid", OpenMap(20, 15), 100, 100);
    WalkToward(1, 1);
    Step();
    const Rect* box = services().GetCollisionRect(Heroine(), map);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->left, 109);
    EXPECT_EQ(box->top, 145);
    EXPECT_EQ(box->right, 133);
    EXPECT_EQ(box->bottom, 169);
}

// Falling from the top of a tall map on which nothing is ground. Each step
// drops her by the fall's own drop and by the step's movement once more, 6
// pixels in the first 500 ms, 2 more for every 500 ms after.
TEST_F(MovementTest, AFallWithoutGroundDropsOneMorePixelAStepEvery500Ms) {
    constexpr float kDrops[] = {6, 8, 10, 12, 14};
    Enter("chasm", EmptyMap(20, 80, 2), 100, 0);
    PlayerData& data = Data();
    data.state = player_state::kFalling;
    const uint32_t start = os::GetTickCount();
    data.ledgeTick = start;
    std::vector<float> seen;
    while (os::GetTickCount() - start < 1800) {
        const float before = data.y;
        Step();
        const uint32_t lasted = os::GetTickCount() - start;
        SCOPED_TRACE(lasted);
        EXPECT_EQ(data.y - before, kDrops[lasted / 500]);
        seen.push_back(data.y - before);
    }
    EXPECT_EQ(seen.front(), 6.0f);
    EXPECT_EQ(seen.back(), 12.0f);
    EXPECT_EQ(data.state, player_state::kFalling);
    EXPECT_EQ(data.layer, kLayer);
}

// A fall that passes over ledge ground keeps the tick it started at: arriving
// on a ledge clears that tick only for a player who is not falling.
TEST_F(MovementTest, AFallOverALedgeKeepsTheTickItStartedAt) {
    MapFile chasm = EmptyMap(20, 80, 2);
    chasm.images = {Image("ledge", 0, 8)};
    chasm.layers[kLayer] = FilledLayer("ledges", 20, 80, 0, 0);
    Enter("ledge-chasm", chasm, 100, 0);
    PlayerData& data = Data();
    data.state = player_state::kFalling;
    data.groundMaterial = 0;
    data.ledgeTick = os::GetTickCount();
    const float before = data.y;
    Step();
    EXPECT_EQ(data.y - before, 6.0f);
    EXPECT_EQ(data.groundMaterial, 8);
    EXPECT_NE(data.ledgeTick, 0u);
}

// Ground from row 10 (pixel 160) down, on layer 0 and, with the case's
// material and shape, on layer 1; she falls on layer 2 above both.
struct LandingCase {
    const char* name;
    int32_t material;
    uint8_t shape;
    bool wall;
    int32_t landsOn;
};

class LandingTest : public MovementTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, TheFallLandsOnTheHighestGroundUnderHerFeet) {
    const LandingCase& landing = GetParam();
    MapFile map = EmptyMap(20, 30, 3);
    map.plugins = {kWallTesterLibrary};
    map.images = {Image("ground.pcx", 0, 0), Image("lower.pcx", 0, landing.material)};
    for (int row = 10; row < 30; ++row) {
        for (int column = 0; column < 20; ++column) {
            SetCell(map.layers[0], column, row, 0);
            SetCell(map.layers[1], column, row, 1, landing.shape);
        }
    }
    if (landing.wall) {
        map.layers[1].objects = {WallEntry(0, 160, 319, 479, 1)};
    }
    Enter("landing", map, 100, 40, 2);
    PlayerData& data = Data();
    data.state = player_state::kFalling;
    data.ledgeTick = os::GetTickCount();
    for (int step = 0; step < 40 && data.state == player_state::kFalling; ++step) {
        Step();
    }
    EXPECT_EQ(data.state, player_state::kLanding);
    EXPECT_EQ(data.layer, landing.landsOn);
    // Caught in the step her feet first reach the ground.
    const float feet = data.y + 60;
    EXPECT_GE(feet, 160.0f);
    EXPECT_LT(feet, 166.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, LandingTest,
    ::testing::Values(LandingCase{"OnTheHigherGround", 3, kShapeFree, false, 1},
                      LandingCase{"PastALedge", 8, kShapeFree, false, 0},
                      LandingCase{"PastGroundOfNoMaterial", -1, kShapeFree, false, 0},
                      LandingCase{"PastSolidGround", 3, kShapeSolid, false, 0},
                      LandingCase{"PastGroundAnObjectStandsOn", 3, kShapeFree, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Struck while facing up; the attacker faced the case's way.
struct KnockBackCase {
    const char* name;
    int32_t state;
    uint32_t attacker;
    int32_t attackerFacing;
    int32_t movedX;
    int32_t movedY;
    int32_t facing;
};

class KnockBackTest : public MovementTest, public ::testing::WithParamInterface<KnockBackCase> {};

TEST_P(KnockBackTest, PushesHerThreePixelsTheWayTheAttackerFaced) {
    const KnockBackCase& blow = GetParam();
    Enter("knock", OpenMap(20, 15), 100, 100);
    PlayerData& data = Data();
    data.facing = 2;
    data.state = blow.state;
    data.attacker = blow.attacker;
    data.attackerFacing = blow.attackerFacing;
    Step();
    EXPECT_EQ(data.x, 100.0f + static_cast<float>(blow.movedX));
    EXPECT_EQ(data.y, 100.0f + static_cast<float>(blow.movedY));
    EXPECT_EQ(data.facing, blow.facing);
}

INSTANTIATE_TEST_SUITE_P(
    Blows, KnockBackTest,
    ::testing::Values(
        KnockBackCase{"FromAboveFacingDown", player_state::kBeingHit, 7, 0, 0, 3, 0},
        KnockBackCase{"FacingRight", player_state::kBeingHit, 7, 1, 3, 0, 1},
        KnockBackCase{"FacingUp", player_state::kBeingHit, 7, 2, 0, -3, 2},
        KnockBackCase{"FacingLeft", player_state::kBeingHit, 7, 3, -3, 0, 3},
        KnockBackCase{"WhileDying", player_state::kDying, 7, 3, -3, 0, 3},
        KnockBackCase{"ByAnAttackerWithoutAFacing", player_state::kBeingHit, 7, -1, 0, 0, 2},
        KnockBackCase{"ByAnAttackerWithAFacingOutOfRange", player_state::kBeingHit, 7, 4, 0, 0, 2},
        KnockBackCase{"WithNoAttackerRecorded", player_state::kBeingHit, 0, 1, 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScriptWalkCase {
    const char* name;
    int32_t targetX;
    int32_t targetY;
};

class ScriptWalkTest : public MovementTest, public ::testing::WithParamInterface<ScriptWalkCase> {};

TEST_P(ScriptWalkTest, EndsExactlyOnTheTargetStanding) {
    const ScriptWalkCase& walk = GetParam();
    Enter("walk", OpenMap(20, 15), 100, 100);
    WalkTo(walk.targetX, walk.targetY);
    const PlayerData& data = Data();
    const auto standsOnTarget = [&data, &walk] {
        return data.x == static_cast<float>(walk.targetX) &&
               data.y == static_cast<float>(walk.targetY) && data.state == player_state::kStand;
    };
    bool ran = false;
    for (int step = 0; step < 60 && !standsOnTarget(); ++step) {
        Step();
        ran = ran || data.state == player_state::kRun;
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(standsOnTarget()) << data.x << ", " << data.y << " in state " << data.state;
    // And there she stays.
    Step();
    EXPECT_TRUE(standsOnTarget()) << data.x << ", " << data.y << " in state " << data.state;
}

INSTANTIATE_TEST_SUITE_P(Targets, ScriptWalkTest,
                         ::testing::Values(ScriptWalkCase{"DownRightThenDown", 237, 163},
                                           ScriptWalkCase{"StraightLeft", 41, 100},
                                           ScriptWalkCase{"UpLeftThenLeft", 12, 80},
                                           ScriptWalkCase{"PastTheFirstSnap", 108, 96}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin::testing
