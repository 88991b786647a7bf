// A plain monster's moves and messages: its probes against walls, pushes,
// script control given and taken back, and blows taken while it dies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "tests/plugins/player/wall_tester_exports.h"
#include "tests/plugins/standard/monster/monster_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace state = monster_state;

// The wall points in the probe cases are absolute map positions worked out from this start, so a
// change to either constant means working out those points again.
constexpr int32_t kX = 100;
constexpr int32_t kY = 100;

// From (kX, kY) its 32 by 32 frame holds the small box over columns and rows
// 111 to 121: moving right by 1 the probe column is 122, its rows 111, 116
// and 121.
class MonsterProbeTest : public MonsterTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(MonsterProbeTest, OneMoveGoesAsItsProbesLetIt) {
    const ProbeCase& c = GetParam();
    const MapFile map = GroundWithWalls(c.walls);
    OpenGround(std::string("probe-") + c.name, map);
    // The routine is called straight on the monster, not through a world step, so the displacement
    // below is that of exactly one move with the velocity set here.
    const uint32_t monster = MakeMonster(kX, kY);
    Block(monster).vx = c.vx;
    Block(monster).vy = c.vy;
    Run("MonsterMove", monster);
    EXPECT_EQ(Block(monster).x, kX + c.movedX);
    EXPECT_EQ(Block(monster).y, kY + c.movedY);
}

// Each wall is one point under one probe. With only (122, 111) solid, the probes at rows 116 and
// 121 are free, so the step right becomes one pixel down, away from the blocked end. Both ends
// blocked, or the middle one alone, leave no side to slide to and the monster stays. Moving left
// probes column 110, moving down row 122 and moving up row 110.
INSTANTIATE_TEST_SUITE_P(
    Probes, MonsterProbeTest,
    ::testing::Values(ProbeCase{"Free", {}, 1, 0, 1, 0},
                      ProbeCase{"OnlyTopBlockedSlidesDown", {{122, 111}}, 1, 0, 0, 1},
                      ProbeCase{"OnlyBottomBlockedSlidesUp", {{122, 121}}, 1, 0, 0, -1},
                      ProbeCase{"TopAndBottomBlockedStops", {{122, 111}, {122, 121}}, 1, 0, 0, 0},
                      ProbeCase{"MiddleBlockedStops", {{122, 116}}, 1, 0, 0, 0},
                      ProbeCase{"LeftTopBlockedSlidesDown", {{110, 111}}, -1, 0, 0, 1},
                      ProbeCase{"DownOnlyLeftBlockedSlidesRight", {{111, 122}}, 0, 1, 1, 0},
                      ProbeCase{"DownOnlyRightBlockedSlidesLeft", {{121, 122}}, 0, 1, -1, 0},
                      ProbeCase{"UpBothEndsBlockedStops", {{111, 110}, {121, 110}}, 0, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct WanderCase {
    const char* name;
    float walkSpeed;
    int draw;  // the first draw modulo 5: 1 walks right, 4 stands
    int basePixels;
    float pace;  // what the leg's pixels are divided by
};

class MonsterWanderTest : public MonsterTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(MonsterWanderTest, ALegLastsItsPixelsAtTheWalkingSpeed) {
    const WanderCase& c = GetParam();
    OpenGround(std::string("wander-") + c.name);
    const uint32_t monster = MakeMonster(kX, kY);
    Block(monster).walkSpeed = c.walkSpeed;
    // The seed is picked for its first draw, which chooses the leg; the second is left free and
    // read back from the same seed. The tester is seeded right before the call, since a draw in
    // between would shift both.
    const unsigned seed =
        SeedWhoseDraws(2, [&](const std::vector<int>& d) { return d[0] % 5 == c.draw; });
    const std::vector<int> draws = DrawsFrom(seed, 2);
    SeedTester(seed);
    Run("WanderMonster", monster);
    const MonsterData& block = Block(monster);
    // The sum is divided before the fraction is dropped: a walk at speed 2 whose second draw
    // leaves 37 lasts (20 + 37) / 2 = 28.5, so 28 steps.
    EXPECT_EQ(block.wanderCountdown,
              static_cast<int32_t>(static_cast<float>(c.basePixels + draws[1] % 50) / c.pace));
    EXPECT_EQ(block.vx, c.draw == 1 ? c.walkSpeed : 0);
    EXPECT_EQ(block.vy, 0);
}

// A walking leg covers 20 to 69 pixels and a standing one 80 to 129. The pace stays 1 for speed 0,
// where dividing by the speed itself would be a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Legs, MonsterWanderTest,
    ::testing::Values(WanderCase{"Speed1WalksItsPixels", 1, 1, 20, 1},
                      WanderCase{"Speed2WalksHalfTheSteps", 2, 1, 20, 2},
                      WanderCase{"Speed2StandsHalfTheSteps", 2, 4, 80, 2},
                      // A monster that does not walk counts its legs as speed 1.
                      WanderCase{"Speed0WalksNowhereAsLongAsSpeed1", 0, 1, 20, 1},
                      WanderCase{"Speed0StandsAsLongAsSpeed1", 0, 4, 80, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct PushCase {
    const char* name;
    int32_t ai;
    const char* push;
    float movedX;
    float movedY;
};

class MonsterPushTest : public MonsterTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(MonsterPushTest, APushMovesItInItsNextMoveUnlessItHasNoBrain) {
    const PushCase& c = GetParam();
    OpenGround(std::string("push-") + c.name);
    const uint32_t monster = MakeMonster(kX, kY, c.ai);
    // The answer is the same whether or not the push is taken, so only the position after the move
    // tells the cases apart.
    EXPECT_EQ(Ask(monster, c.push, -3), msg::kNotHandled);
    Run("MonsterMove", monster);
    EXPECT_EQ(Block(monster).x, kX + c.movedX);
    EXPECT_EQ(Block(monster).y, kY + c.movedY);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, MonsterPushTest,
    ::testing::Values(PushCase{"LeftBy3", monster_ai::kSimple, msg::kPushX, -3, 0},
                      PushCase{"UpBy3", monster_ai::kSimple, msg::kPushY, 0, -3},
                      PushCase{"NoBrainStays", monster_ai::kNone, msg::kPushX, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, AScriptsReleaseGivesBackTheBrainItHadBeforeTheScript) {
    OpenGround("script-release");
    // It starts with a brain other than the fixture's default, so that a release merely setting
    // the simple brain would fail here.
    const uint32_t monster = MakeMonster(kX, kY, monster_ai::kRetreating);
    Ask(monster, msg::kScriptTargetX, 140);
    EXPECT_EQ(Block(monster).ai, monster_ai::kScripted);
    // This message finds the scripted brain already in place. Saving the current brain again here
    // would overwrite the retreating one, and the release would give back the wrong brain.
    Ask(monster, msg::kScriptTargetY, 120);
    EXPECT_EQ(Block(monster).ai, monster_ai::kScripted);
    EXPECT_EQ(Block(monster).targetX, 140);
    EXPECT_EQ(Block(monster).targetY, 120);
    EXPECT_EQ(Ask(monster, msg::kScriptQuery), msg::kOffTarget);
    Ask(monster, msg::kScriptRelease);
    EXPECT_EQ(Block(monster).ai, monster_ai::kRetreating);
}

TEST_F(MonsterTest, ADyingMonsterTakesNoBlow) {
    OpenGround("dying");
    const uint32_t monster = MakeMonster(kX, kY);
    // The state is set by hand, so the object keeps its living class; a killing blow would also
    // have changed that, which the last check would show.
    Block(monster).state = state::kDying;
    // Block returns a reference to the live data, so a copy is needed to compare against after the
    // blow.
    const MonsterData before = Block(monster);
    EXPECT_EQ(Ask(monster, msg::kDamage, 5), msg::kNotHandled);
    EXPECT_EQ(std::memcmp(&before, &Block(monster), sizeof(MonsterData)), 0);
    EXPECT_STREQ(services().GetObjectClassName(monster), kMonsterClass);
}

TEST_F(MonsterTest, AHurtMonsterTurnsToItsAttackerAndIsKnockedBack) {
    OpenGround("hurt");
    const uint32_t monster = MakeMonster(kX, kY);
    // She faces down, so it turns up to her and is pushed down.
    Data().facing = msg::kDirDown;
    Ask(monster, msg::kDamage, 4);
    const MonsterData& block = Block(monster);
    EXPECT_EQ(block.hp, kTestMonsterHp - 4);
    EXPECT_EQ(block.state, state::kHurt);
    // The state it was in before the blow is kept aside; a newly made monster stands.
    EXPECT_EQ(block.savedState, state::kStand);
    EXPECT_EQ(block.facing, msg::kDirUp);
    // Positive is down, the way she faces, so it is driven away from her at its walking speed
    // while facing the opposite way.
    EXPECT_EQ(block.vy, block.walkSpeed);
    EXPECT_EQ(block.hitFlash, 1);
    EXPECT_EQ(block.lastAttacker, Heroine());
}

}  // namespace
}  // namespace velquin::testing
