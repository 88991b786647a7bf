// The walking character's record, answers, feet box and picture, and the
// script's hold on it: walking to a target, snapping onto it, and facing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/npc/npc_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace npc_state = standard::npc_state;
namespace npc_type = standard::npc_type;

constexpr int32_t kX = 100;
constexpr int32_t kY = 100;
// The feet box of a 32 by 64 frame at (kX, kY).
constexpr Rect kFeet = {kX + 3, kY + 38, kX + 29, kY + 64};

class GenericNpcTest : public NpcTest {};

TEST_F(GenericNpcTest, ItIsNamedAndAnswersItsPlaceSizeAndFacing) {
    Open("npc-answers", Ground());
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY, 2, 0, "gardener");
    ASSERT_NE(npc, 0u);
    EXPECT_STREQ(services().GetObjectClassName(npc), "GenericNPC");
    EXPECT_STREQ(services().GetObjectInstanceName(npc), "gardener");
    EXPECT_EQ(services().GetObjectInstanceName(MakeNpc(npc_type::kStands, 20, 20)), nullptr)
        << "no instance name given";

    Block(npc).x = 100.75f;
    Block(npc).y = 63.5f;
    Block(npc).facing = msg::kDirLeft;
    const struct {
        const char* message;
        int32_t answer;
    } answers[] = {{msg::kGetPosX, 100},
                   {msg::kGetPosY, 63},
                   {msg::kGetWidth, 32},
                   {msg::kGetHeight, 64},
                   {msg::kGetDir, msg::kDirLeft},
                   {msg::kGetGameHeight, msg::kBodyHeight},
                   {msg::kGetLayer, msg::kNotHandled},
                   {"NO_SUCH_MESSAGE", msg::kNotHandled}};
    for (const auto& a : answers) {
        EXPECT_EQ(Ask(npc, a.message), a.answer) << a.message;
    }
}

TEST_F(GenericNpcTest, EveryStepItsFeetBoxIsOnTheGridAndItsFrameIsTheImageDrawnLast) {
    Open("npc-feet", Ground());
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY);
    RecordSplits();
    for (int step = 0; step < 3; ++step) {
        WorldStep();
        const Rect* feet = services().GetCollisionRect(npc, map_);
        ASSERT_NE(feet, nullptr);
        EXPECT_EQ(Edges(*feet), Edges(kFeet));
        const std::vector<SplitSprite> queued = TakeSplitsAt(kX, kY);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(static_cast<uint32_t>(Ask(npc, msg::kGetFrame)), queued.front().image);
    }
}

// Drawn with the stand animation while standing (or talking) and the walk
// animation while walking, at the sequence of its facing, cut at 26 rows from
// its bottom unless the ground above is open where its head is.
struct DrawCase {
    const char* name;
    int32_t state;
    int32_t facing;
    bool walkAnimation;
    bool wallAbove;
    int32_t split;
};

class NpcDrawTest : public GenericNpcTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(NpcDrawTest, ItIsQueuedAtItsCornerSortedAtItsFeet) {
    const DrawCase& c = GetParam();
    MapFile map = Ground();
    if (c.wallAbove) {
        // The cell of (kX + 16, kY + 62) on the layer above.
        SolidCells(map.layers[kLayer + 1], (kX + 16) / 16, (kX + 16) / 16, (kY + 62) / 16,
                   (kY + 62) / 16);
    }
    Open(std::string("npc-draw-") + c.name, map);
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY);
    Block(npc).state = c.state;
    Block(npc).facing = c.facing;
    Block(npc).x = kX + 0.5f;
    RecordSplits();
    WorldStep();
    const std::vector<SplitSprite> queued = TakeSplitsAt(kX, kY);
    ASSERT_EQ(queued.size(), 1u);
    const SplitSprite& sprite = queued.front();
    const standard::NpcBlock& block = Block(npc);
    EXPECT_TRUE(IsFrameOf(sprite.image,
                          c.walkAnimation ? block.walkAnimation : block.standAnimation, c.facing));
    EXPECT_EQ(sprite.x, kX);
    EXPECT_EQ(sprite.y, kY);
    EXPECT_EQ(sprite.sortX, kX);
    EXPECT_EQ(sprite.sortY, kY + 64);
    EXPECT_EQ(sprite.kind, 1);
    EXPECT_EQ(sprite.layer, kLayer);
    EXPECT_EQ(sprite.split, c.split);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, NpcDrawTest,
    ::testing::Values(
        DrawCase{"StandingDown", npc_state::kStanding, msg::kDirDown, false, false, -1},
        DrawCase{"StandingLeft", npc_state::kStanding, msg::kDirLeft, false, false, -1},
        DrawCase{"WalkingRight", npc_state::kWalking, msg::kDirRight, true, false, -1},
        DrawCase{"WalkingUnderAWall", npc_state::kWalking, msg::kDirUp, true, true, 26},
        DrawCase{"StandingUnderAWall", npc_state::kStanding, msg::kDirDown, false, true, 26}),
    [](const auto& info) { return std::string(info.param.name); });

// Walking, it is drawn with a 32 by 72 walk set: its size, feet box and sort
// point follow the picture.
TEST_F(GenericNpcTest, ItTakesTheSizeOfTheImageDrawnLast) {
    Open("npc-size", Ground());
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY, 2, 0, "", "quessa-hold-walk.npx");
    Block(npc).state = npc_state::kWalking;
    RecordSplits();
    WorldSteps(2);
    EXPECT_EQ(Ask(npc, msg::kGetWidth), 32);
    EXPECT_EQ(Ask(npc, msg::kGetHeight), 72);
    const Rect* feet = services().GetCollisionRect(npc, map_);
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(Edges(*feet), Edges({kX + 3, kY + 46, kX + 29, kY + 72}));
    const std::vector<SplitSprite> queued = TakeSplitsAt(kX, kY);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.back().sortY, kY + 72);
}

// A block of another size, as a saved game may bring, is never read.
TEST_F(GenericNpcTest, ABlockOfAnotherSizeDoesNothing) {
    Open("npc-wrong-size", Ground());
    const uint32_t npc = MakeNpc(npc_type::kWanders, kX, kY);
    Block(npc).vx = 2;
    Block(npc).countdown = 100;
    GameObject* object = services().GetGameObject(npc);
    const uint32_t size = object->privateSize;
    object->privateSize = size - 4;
    RecordSplits();
    WorldSteps(2);
    object->privateSize = size;
    EXPECT_TRUE(TakeSplitsAt(kX, kY).empty());
    EXPECT_EQ(Block(npc).x, static_cast<float>(kX));
    EXPECT_EQ(Block(npc).countdown, 100);
    object->privateSize = size - 4;
    EXPECT_EQ(Ask(npc, msg::kGetPosX), msg::kNotHandled);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kNotHandled);
    Ask(npc, msg::kScriptFreeze);
    object->privateSize = size;
    EXPECT_EQ(Block(npc).type, npc_type::kWanders);
}

// It does nothing while its map is not the one shown.
TEST_F(GenericNpcTest, OnAMapNotShownItNeitherMovesNorDraws) {
    Open("npc-shown", Ground());
    const uint32_t other = services().LoadMap(WriteMap("npc-not-shown", Ground()).c_str());
    ASSERT_NE(other, 0u);
    const std::vector<CreateParam> params = {IntParam(npc_type::kWanders),
                                             TextParam(kStand),
                                             TextParam(kWalk),
                                             IntParam(0),
                                             IntParam(kX),
                                             IntParam(kY),
                                             IntParam(kLayer),
                                             IntParam(2),
                                             TextParam("")};
    const uint32_t npc = services().CreateObject("CreateGenericNPC", params.data(), other);
    ASSERT_NE(npc, 0u);
    Block(npc).vx = 2;
    Block(npc).countdown = 100;
    RecordSplits();
    WorldSteps(2);
    EXPECT_TRUE(TakeSplitsAt(kX, kY).empty());
    EXPECT_EQ(Block(npc).x, static_cast<float>(kX));
    EXPECT_EQ(Block(npc).countdown, 100);
    services().ReleaseMap(other);
}

// The script's messages: a facing set, frozen where it stands, sent to a
// target and released to its map's type again.
TEST_F(GenericNpcTest, ScriptMessagesSetItsFacingTargetAndType) {
    Open("npc-script", Ground());
    const uint32_t npc = MakeNpc(npc_type::kWanders, kX, kY, 4);
    Block(npc).countdown = 1000;
    EXPECT_EQ(Ask(npc, msg::kScriptSetDir, msg::kDirUp), msg::kNotHandled);
    EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirUp);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOffTarget) << "not scripted";

    Block(npc).x = kX + 0.5f;
    EXPECT_EQ(Ask(npc, msg::kScriptFreeze), msg::kNotHandled);
    EXPECT_EQ(Block(npc).type, npc_type::kWalksToTarget);
    EXPECT_EQ(Block(npc).targetX, kX);
    EXPECT_EQ(Block(npc).targetY, kY);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOffTarget) << "half a pixel off";
    WorldStep();
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOnTarget);

    EXPECT_EQ(Ask(npc, msg::kScriptTargetX, kX + 40), msg::kNotHandled);
    EXPECT_EQ(Ask(npc, msg::kScriptTargetY, kY + 20), msg::kNotHandled);
    EXPECT_EQ(Block(npc).targetX, kX + 40);
    EXPECT_EQ(Block(npc).targetY, kY + 20);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOffTarget);
    for (int step = 0; step < 100 && Ask(npc, msg::kScriptQuery) != msg::kOnTarget; ++step) {
        WorldStep();
    }
    EXPECT_EQ(Ask(npc, msg::kGetPosX), kX + 40);
    EXPECT_EQ(Ask(npc, msg::kGetPosY), kY + 20);

    EXPECT_EQ(Ask(npc, msg::kScriptRelease), msg::kNotHandled);
    EXPECT_EQ(Block(npc).type, npc_type::kWanders);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOffTarget);
}

// One that only stands is never on a script's target, even standing where a
// target of (0, 0) would be.
TEST_F(GenericNpcTest, AStandingOneAnswersTheScriptsQueryWithZero) {
    Open("npc-query", Ground());
    const uint32_t npc = MakeNpc(npc_type::kStands, 0, 0);
    WorldStep();
    EXPECT_EQ(Block(npc).targetX, 0);
    EXPECT_EQ(Block(npc).targetY, 0);
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOffTarget);
}

// Walking to a target at 4 pixels a step: within 5 of it, a coordinate is put
// on it, from exactly 5 too; exactly there, it stands.
TEST_F(GenericNpcTest, ItSnapsOntoATargetWithinItsSpeedPlusOne) {
    Open("npc-snap", Ground());
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY, 4);
    Ask(npc, msg::kScriptFreeze);
    Ask(npc, msg::kScriptTargetX, kX + 13);
    const float trace[] = {kX + 4, kX + 8, kX + 13};
    for (const float x : trace) {
        WorldStep();
        EXPECT_EQ(Block(npc).x, x);
        EXPECT_EQ(Block(npc).state, npc_state::kWalking);
    }
    EXPECT_EQ(Ask(npc, msg::kScriptQuery), msg::kOnTarget);
    WorldStep();
    EXPECT_EQ(Block(npc).state, npc_state::kStanding);
    EXPECT_EQ(Block(npc).x, static_cast<float>(kX + 13));
}

// Walking to a target, the facing follows the way it moved, the vertical
// first; only a move that the walls stop shows the facing set before it, the
// sideways one at a speed of 1.
enum class Box { kNone, kRightAndBelow, kLeftAndAbove };

struct FacingCase {
    const char* name;
    int32_t targetX;
    int32_t targetY;
    Box box;
    int32_t facing;
};

class NpcTargetFacingTest : public GenericNpcTest,
                            public ::testing::WithParamInterface<FacingCase> {};

TEST_P(NpcTargetFacingTest, ItFacesTheWayItWalks) {
    const FacingCase& c = GetParam();
    MapFile map = Ground();
    // Its feet box covers columns 103 to 128 and rows 138 to 163: walls on
    // the columns and the rows one pixel beyond.
    if (c.box == Box::kRightAndBelow) {
        SolidCells(map.layers[kLayer], 8, 8, 0, 19);
        SolidCells(map.layers[kLayer], 0, 29, 10, 10);
    } else if (c.box == Box::kLeftAndAbove) {
        SolidCells(map.layers[kLayer], 6, 6, 0, 19);
        SolidCells(map.layers[kLayer], 0, 29, 8, 8);
    }
    Open(std::string("npc-facing-") + c.name, map);
    const uint32_t npc = MakeNpc(npc_type::kStands, kX, kY, 1);
    Ask(npc, msg::kScriptFreeze);
    Ask(npc, msg::kScriptTargetX, c.targetX);
    Ask(npc, msg::kScriptTargetY, c.targetY);
    WorldSteps(3);
    EXPECT_EQ(Ask(npc, msg::kGetDir), c.facing);
    EXPECT_EQ(Block(npc).x == kX && Block(npc).y == kY, c.box != Box::kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, NpcTargetFacingTest,
    ::testing::Values(
        FacingCase{"DownRight", kX + 50, kY + 50, Box::kNone, msg::kDirDown},
        FacingCase{"UpLeft", kX - 50, kY - 50, Box::kNone, msg::kDirUp},
        FacingCase{"Left", kX - 50, kY, Box::kNone, msg::kDirLeft},
        FacingCase{"BoxedInDownRight", kX + 50, kY + 50, Box::kRightAndBelow, msg::kDirRight},
        FacingCase{"BoxedInUpLeft", kX - 50, kY - 50, Box::kLeftAndAbove, msg::kDirLeft}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin::testing
