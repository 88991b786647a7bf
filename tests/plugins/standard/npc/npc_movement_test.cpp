// The walking character's moves on small maps: probing ahead against walls,
// sliding past their corners, wandering on courses drawn from the plug-in's
// own generator, and giving way to the heroine who walks into it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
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

}  // namespace
}  // namespace velquin::testing
