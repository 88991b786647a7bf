// The walking character's moves on small maps: probing ahead against walls,
// sliding past their corners, wandering on courses drawn from the plug-in's
// own generator, and giving way to the heroine who walks into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "tests/plugins/player/wall_tester_exports.h"
#include "tests/plugins/standard/npc/npc_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace npc_state = standard::npc_state;
namespace npc_type = standard::npc_type;

constexpr int32_t kX = 100;
constexpr int32_t kY = 100;

struct Cells {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};

// From (kX, kY), its feet box over columns 103 to 128 and rows 138 to 163,
// it walks straight at the velocity until it stands at the contact point, and
// from there moves by the slide each step.
struct WallCase {
    const char* name;
    Cells wall;
    float vx;
    float vy;
    float contactX;
    float contactY;
    float slideX;
    float slideY;
    int32_t facing;
};

class NpcWallTest : public NpcTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(NpcWallTest, ItsTraceStopsOrSlidesAtTheWall) {
    const WallCase& c = GetParam();
    MapFile map = Ground();
    SolidCells(map.layers[kLayer], c.wall.firstColumn, c.wall.lastColumn, c.wall.firstRow,
               c.wall.lastRow);
    Open(std::string("npc-wall-") + c.name, map);
    const uint32_t npc = MakeNpc(npc_type::kWanders, kX, kY);
    standard::NpcBlock& block = Block(npc);
    block.countdown = 1000;
    block.state = npc_state::kWalking;
    block.vx = c.vx;
    block.vy = c.vy;
    float x = kX;
    float y = kY;
    bool touched = false;
    for (int step = 1; step <= 25; ++step) {
        touched = touched || (x == c.contactX && y == c.contactY);
        x += touched ? c.slideX : c.vx;
        y += touched ? c.slideY : c.vy;
        WorldStep();
        ASSERT_EQ(Block(npc).x, x) << "step " << step;
        ASSERT_EQ(Block(npc).y, y) << "step " << step;
    }
    EXPECT_EQ(Ask(npc, msg::kGetDir), c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, NpcWallTest,
    ::testing::Values(
        WallCase{"AcrossItsWholeWayItStops", {10, 10, 0, 19}, 2, 0, 130, 100, 0, 0, msg::kDirRight},
        WallCase{
            "OnlyBeforeItsMiddleItStops", {10, 10, 9, 9}, 2, 0, 130, 100, 0, 0, msg::kDirRight},
        WallCase{
            "EndingAboveItsFeetItSlidesDown", {10, 10, 0, 8}, 2, 0, 130, 100, 0, 3, msg::kDirDown},
        WallCase{
            "StartingBelowItsHeadItSlidesUp", {10, 10, 10, 19}, 2, 0, 130, 100, 0, -3, msg::kDirUp},
        WallCase{
            "OnlyOnItsLeftItSlidesRight", {0, 6, 12, 12}, 0, 2, 100, 128, 3, 0, msg::kDirRight}),
    [](const auto& info) { return std::string(info.param.name); });

// One step from (kX, kY) at a velocity, against walls of single pixels. The
// feet box covers columns 103 to 128 and rows 138 to 163; a move probes the
// leading edge moved by the velocity at its two ends and its middle: column
// 129 (rightwards by 1) or 102 (leftwards) at rows 138, 163 and 151; row 164
// (downwards) or 137 (upwards) at columns 103, 128 and 116.
class NpcProbeTest : public NpcTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(NpcProbeTest, OneStepMovesAsItsProbesLetIt) {
    const ProbeCase& c = GetParam();
    const MapFile map = GroundWithWalls(c.walls);
    Open(std::string("npc-probe-") + c.name, map);
    const uint32_t npc = MakeNpc(npc_type::kWanders, kX, kY);
    standard::NpcBlock& block = Block(npc);
    block.countdown = 1000;
    block.vx = c.vx;
    block.vy = c.vy;
    WorldStep();
    EXPECT_EQ(Block(npc).x, kX + c.movedX);
    EXPECT_EQ(Block(npc).y, kY + c.movedY);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, NpcProbeTest,
    ::testing::Values(
        ProbeCase{"RightTopBlockedSlidesDown", {{129, 138}}, 1, 0, 0, 3},
        ProbeCase{"RightBottomBlockedSlidesUp", {{129, 163}}, 1, 0, 0, -3},
        ProbeCase{"RightMiddleBlockedStops", {{129, 151}}, 1, 0, 0, 0},
        ProbeCase{"RightBothEndsBlockedStops", {{129, 138}, {129, 163}}, 1, 0, 0, 0},
        ProbeCase{"RightBetweenTheProbesGoesOn",
                  {{129, 137}, {129, 139}, {129, 150}, {129, 152}, {129, 162}, {129, 164}},
                  1,
                  0,
                  1,
                  0},
        ProbeCase{"RightBeyondTheProbeGoesOn", {{130, 138}, {130, 151}, {130, 163}}, 1, 0, 1, 0},
        ProbeCase{"LeftTopBlockedSlidesDown", {{102, 138}}, -1, 0, 0, 3},
        ProbeCase{"LeftBeyondTheProbeGoesOn", {{101, 138}, {101, 151}, {101, 163}}, -1, 0, -1, 0},
        ProbeCase{"DownLeftBlockedSlidesRight", {{103, 164}}, 0, 1, 3, 0},
        ProbeCase{"DownRightBlockedSlidesLeft", {{128, 164}}, 0, 1, -3, 0},
        ProbeCase{"DownMiddleBlockedStops", {{116, 164}}, 0, 1, 0, 0},
        ProbeCase{"DownBetweenTheProbesGoesOn",
                  {{102, 164}, {104, 164}, {115, 164}, {117, 164}, {127, 164}, {129, 164}},
                  0,
                  1,
                  0,
                  1},
        ProbeCase{"UpRightBlockedSlidesLeft", {{128, 137}}, 0, -1, -3, 0},
        ProbeCase{"UpBeyondTheProbeGoesOn", {{103, 136}, {116, 136}, {128, 136}}, 0, -1, 0, -1},
        // Moving down by 2: the probe row is 165.
        ProbeCase{"TwoDownLeftBlockedSlidesRight", {{103, 165}}, 0, 2, 3, 0},
        // Sliding down from a corner, it does not slide sideways as well.
        ProbeCase{"ASlideDownIsNotTurnedSideways", {{129, 138}, {103, 166}}, 1, 0, 0, 0},
        // Its own feet never stand in its way, even half a pixel ahead.
        ProbeCase{"HalfAPixelIsNotStoppedByItsOwnFeet", {}, 0.5f, 0, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The wanderer's courses by draw: the step's movement and facing.
struct Course {
    float dx;
    float dy;
    int32_t facing;
    int32_t state;
};
Course CourseOf(int draw, float speed) {
    switch (draw % 5) {
        case 0:
            return {-speed, 0, msg::kDirLeft, npc_state::kWalking};
        case 1:
            return {speed, 0, msg::kDirRight, npc_state::kWalking};
        case 2:
            return {0, -speed, msg::kDirUp, npc_state::kWalking};
        case 3:
            return {0, speed, msg::kDirDown, npc_state::kWalking};
        default:
            return {0, 0, msg::kDirDown, npc_state::kStanding};
    }
}
int CourseSteps(int draw, int lengthDraw) {
    return draw % 5 == 4 ? lengthDraw % 20 + 30 : lengthDraw % 20 + 15;
}

class NpcWanderTest : public NpcTest, public ::testing::WithParamInterface<int> {};

// Each of the five draws keeps its course for as many steps as the next draw
// says, and the draw after that starts the next course.
TEST_P(NpcWanderTest, EachDrawKeepsItsCourseUntilTheCountdownEnds) {
    constexpr float kSpeed = 2;
    const int wanted = GetParam();
    const unsigned seed =
        SeedWhoseDraws(1, [&](const std::vector<int>& draws) { return draws[0] % 5 == wanted; });
    const std::vector<int> draws = DrawsFrom(seed, 3);
    Open("npc-wander-" + std::to_string(wanted), Ground());
    const uint32_t npc = MakeNpc(npc_type::kWanders, 200, 150, static_cast<int32_t>(kSpeed));
    SeedStandard(seed);
    const Course course = CourseOf(draws[0], kSpeed);
    const int steps = CourseSteps(draws[0], draws[1]);
    float x = 200;
    float y = 150;
    for (int step = 1; step <= steps; ++step) {
        x += course.dx;
        y += course.dy;
        WorldStep();
        ASSERT_EQ(Block(npc).x, x) << "step " << step;
        ASSERT_EQ(Block(npc).y, y) << "step " << step;
        ASSERT_EQ(Ask(npc, msg::kGetDir), course.facing) << "step " << step;
        ASSERT_EQ(Block(npc).state, course.state) << "step " << step;
    }
    const Course next = CourseOf(draws[2], kSpeed);
    WorldStep();
    EXPECT_EQ(Block(npc).x, x + next.dx);
    EXPECT_EQ(Block(npc).y, y + next.dy);
    EXPECT_EQ(Block(npc).state, next.state);
}

INSTANTIATE_TEST_SUITE_P(Draws, NpcWanderTest, ::testing::Range(0, 5));

// Walking right into a wall, it stops there for the rest of its course and
// takes the next one, away from the wall, when the countdown ends.
TEST_F(NpcTest, AWandererThatWalksIntoAWallStopsUntilItsCourseEnds) {
    const unsigned seed = SeedWhoseDraws(3, [](const std::vector<int>& draws) {
        const int next = draws[2] % 5;
        return draws[0] % 5 == 1 && (next == 0 || next == 2 || next == 3);
    });
    const std::vector<int> draws = DrawsFrom(seed, 3);
    MapFile map = Ground();
    SolidCells(map.layers[kLayer], 10, 10, 0, 19);
    Open("npc-wander-wall", map);
    const uint32_t npc = MakeNpc(npc_type::kWanders, 120, kY);
    SeedStandard(seed);
    const int steps = CourseSteps(draws[0], draws[1]);
    ASSERT_GT(steps, 5) << "it reaches the wall after 5 steps";
    for (int step = 1; step <= steps; ++step) {
        WorldStep();
        ASSERT_EQ(Block(npc).x, static_cast<float>(std::min(120 + 2 * step, 130)))
            << "step " << step;
        ASSERT_EQ(Block(npc).y, static_cast<float>(kY));
    }
    EXPECT_EQ(Block(npc).vx, 0.0f) << "stopped for the rest of its course";
    const Course next = CourseOf(draws[2], 2);
    WorldStep();
    EXPECT_EQ(Block(npc).x, 130 + next.dx);
    EXPECT_EQ(Block(npc).y, kY + next.dy);
    EXPECT_EQ(Ask(npc, msg::kGetDir), next.facing);
}

// The PUSHME messages that reach the heroine: the value, her state once she
// took it, and where the sender stood then.
struct PushSeen {
    MessageValue value;
    int32_t state;
    float pushedX;
    float pushedY;
};

class NpcPushTest : public NpcTest {
  protected:
    void TearDown() override {
        if (GameObject* heroine = HeroineObject(); heroine != nullptr && Passed() != nullptr) {
            heroine->message = Passed();
        }
        Passed() = nullptr;
        Seen().clear();
        NpcTest::TearDown();
    }

    void WatchPushes() {
        Passed() = HeroineObject()->message;
        HeroineObject()->message = [](GameObject* object, const char* message, int32_t sender,
                                      MessageValue value) {
            const int32_t answer = Passed()(object, message, sender, value);
            if (message != nullptr && std::strcmp(message, msg::kPushMe) == 0) {
                const auto* data = static_cast<const PlayerData*>(object->privateData);
                const standard::NpcBlock& pushed = Block(static_cast<uint32_t>(sender));
                Seen().push_back({value, data->state, pushed.x, pushed.y});
            }
            return answer;
        };
    }

    static MessageKindFunction& Passed() {
        static MessageKindFunction passed = nullptr;
        return passed;
    }
    static std::vector<PushSeen>& Seen() {
        static std::vector<PushSeen> seen;
        return seen;
    }
};

// Each time she touches a wanderer it gives way 2 pixels the way she faces
// and lets her stop pushing: she goes from PUSHING to STAND and back.
struct PushCase {
    const char* name;
    uint32_t key;
    float herX;
    float herY;
    float dx;
    float dy;
};

class NpcPushWaysTest : public NpcPushTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(NpcPushWaysTest, TheHeroineWalkingIntoAWandererPushesIt2PixelsATouch) {
    const PushCase& c = GetParam();
    Open(std::string("npc-push-") + c.name, Ground(), c.herX, c.herY);
    const uint32_t npc = MakeNpc(npc_type::kWanders, kX, kY);
    Block(npc).countdown = 1000;
    WatchPushes();
    Hold(c.key);
    WorldSteps(40);
    Release(c.key);
    // Each of her probes that meets it starts her pushing; each step of its
    // own that follows lets her stop.
    std::vector<MessageValue> turns;
    int gaveWay = 0;
    for (const PushSeen& seen : Seen()) {
        const bool stops = seen.value == msg::kStopPushing;
        EXPECT_EQ(seen.state, stops ? player_state::kStand : player_state::kPushing);
        if (stops) {
            ++gaveWay;
            EXPECT_EQ(seen.pushedX, kX + c.dx * static_cast<float>(gaveWay));
            EXPECT_EQ(seen.pushedY, kY + c.dy * static_cast<float>(gaveWay));
        }
        if (turns.empty() || turns.back() != seen.value) {
            turns.push_back(seen.value);
        }
    }
    ASSERT_GE(gaveWay, 10);
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i], i % 2 == 0 ? msg::kStartPushing : msg::kStopPushing) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, NpcPushWaysTest,
                         ::testing::Values(PushCase{"Rightwards", key::kRight, 40, kY, 2, 0},
                                           PushCase{"Leftwards", key::kLeft, 160, kY, -2, 0},
                                           PushCase{"Upwards", key::kUp, kX, kY + 60, 0, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// One that only stands is not pushed: it stops her.
TEST_F(NpcPushTest, AStandingOneIsNotPushed) {
    Open("npc-no-push", Ground(), 40, kY);
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY);
    WatchPushes();
    WalkUntilStopped(key::kRight);
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(Block(npc).x, static_cast<float>(kX));
    EXPECT_GT(Data().x, 40.0f);
    EXPECT_NE(Data().state, player_state::kPushing);
}

}  // namespace
}  // namespace velquin::testing
