// The smart brain in play: its chase aims short of the heroine and follows
// walls round, it backs off right after a blow, its blow leaves the tick of
// the last blow for the end of the animation, it wanders while she hides,
// walks only to a script's target under a script, and finds its way round
// a U-shaped wall to her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "plugins/include/messages.h"
#include "tests/plugins/standard/monster/monster_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace state = monster_state;

constexpr int32_t kHerHp = 500;
// The tester's monster's blow.
constexpr const char* kMonsterAttackSound = "sounds\\monsterattack.wav";

class SmartBrainTest : public MonsterTest {
  protected:
    void TearDown() override {
        if (soundsRecorded_) {
            GetEngineServices().PlaySoundEffect = savedPlaySound_;
        }
        Sounds().clear();
        MonsterTest::TearDown();
    }

    uint32_t SmartMonster(int32_t x, int32_t y) const {
        return MakeMonster(x, y, monster_ai::kSmart);
    }
    // The point of the heroine that the smart brain aims at.
    int32_t HerPointX() const { return Ask(Heroine(), msg::kGetPosX) + 16; }
    int32_t HerPointY() const { return Ask(Heroine(), msg::kGetPosY) + 48; }

    // A smart monster whose centre stands 20 pixels left of her point,
    // within reach, whose blows always hit.
    uint32_t SmartMonsterBesideHer() {
        Data().hp = kHerHp;
        Data().maxHp = kHerHp;
        const uint32_t monster = SmartMonster(HerPointX() - 36, HerPointY() - 16);
        Block(monster).accuracy = 1000;
        Block(monster).attack =
            services().SendObjectMessage(Heroine(), msg::kIncDefense, 0, 0) + 10;
        return monster;
    }

    void RecordSounds() {
        EngineServices& table = GetEngineServices();
        if (!soundsRecorded_) {
            savedPlaySound_ = table.PlaySoundEffect;
            soundsRecorded_ = true;
        }
        table.PlaySoundEffect = [](const char* path, int32_t) {
            Sounds().emplace_back(path != nullptr ? path : "(null)");
        };
    }
    static std::vector<std::string>& Sounds() {
        static std::vector<std::string> sounds;
        return sounds;
    }

  private:
    bool soundsRecorded_ = false;
    decltype(EngineServices::PlaySoundEffect) savedPlaySound_ = nullptr;
};

struct AimCase {
    const char* name;
    // The monster's place from her point; a walking speed of 30.
    int32_t dx;
    int32_t dy;
    float vx;
    float vy;
};

class SmartAimTest : public SmartBrainTest, public ::testing::WithParamInterface<AimCase> {};

// The chase heads for her point less 2 across (or 4 along when level
// across), as the monster's top-left place: half its 32 pixels less. A
// component within a step and a pixel of that is 0.
TEST_P(SmartAimTest, TheChaseAimsShortOfHer) {
    const AimCase& c = GetParam();
    OpenGround(std::string("aim-") + c.name);
    const uint32_t monster = SmartMonster(HerPointX() + c.dx, HerPointY() + c.dy);
    Block(monster).walkSpeed = 30;
    Run("InterceptSMonster", monster);
    EXPECT_EQ(Block(monster).state, state::kChase);
    EXPECT_EQ(Block(monster).vx, c.vx);
    EXPECT_EQ(Block(monster).vy, c.vy);
    EXPECT_EQ(Block(monster).wallFollow, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Aims, SmartAimTest,
    ::testing::Values(AimCase{"ShortOfHerFromTheLeft", -2 - 16 - 30, -200, 0, 30},
                      AimCase{"OnePixelFartherFromTheLeft", -2 - 16 - 31, -200, 30, 30},
                      AimCase{"ShortOfHerFromTheRight", 2 - 16 + 30, -200, 0, 30},
                      AimCase{"LevelAcrossShortAlong", 0, -4 - 16 - 30, 0, 0},
                      AimCase{"LevelAcrossFartherAlong", 0, -4 - 16 - 31, 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

struct FollowCase {
    const char* name;
    std::vector<Pixel> walls;
    int32_t wallFollow;
    float vx;
    float vy;
    uint32_t sinceLineTest;
    int32_t followAfter;
    float vxAfter;
    float vyAfter;
};

class SmartFollowTest : public SmartBrainTest, public ::testing::WithParamInterface<FollowCase> {};

// A monster at (100, 100), its smart box 111 to 121 both ways, at speed 2,
// the heroine far to the right in a straight line.
TEST_P(SmartFollowTest, AFollowerKeepsToTheWallUntilTheLineOpens) {
    const FollowCase& c = GetParam();
    OpenGround(std::string("follow-") + c.name, GroundWithWalls(c.walls));
    const uint32_t monster = SmartMonster(100, 100);
    MonsterData& block = Block(monster);
    block.walkSpeed = 2;
    block.wallFollow = c.wallFollow;
    block.vx = c.vx;
    block.vy = c.vy;
    block.lastLineTestTick = os::GetTickCount() - c.sinceLineTest;
    Run("InterceptSMonster", monster);
    EXPECT_EQ(block.wallFollow, c.followAfter);
    EXPECT_EQ(block.vx, c.vxAfter);
    EXPECT_EQ(block.vy, c.vyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Follows, SmartFollowTest,
    ::testing::Values(
        FollowCase{"BlockedAheadTurnsClockwise", {{123, 116}}, 0, 2, 0, 0, 1, 0, 2},
        FollowCase{"TheWallEndsItTurnsBack", {}, 1, 0, 2, 0, 0, 2, 0},
        FollowCase{"AlongTheWall", {{123, 116}}, 1, 0, 2, 0, 1, 0, 2},
        FollowCase{"IntoACornerTurnsClockwise", {{123, 116}, {116, 123}}, 1, 0, 2, 0, 2, -2, 0},
        FollowCase{"AnOpenLineEndsTheFollow", {}, 3, 0, 2, 600, 0, 0, 2},
        FollowCase{"NoLineTestWithinHalfASecond", {}, 3, 0, 2, 400, 2, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RetreatCase {
    const char* name;
    uint32_t sinceBlow;
    int32_t state;
    bool turnedAbout;
};

class SmartRetreatTest : public SmartBrainTest,
                         public ::testing::WithParamInterface<RetreatCase> {};

// The facing of a course: up or down while it moves vertically, else left or
// right.
int32_t CourseFacing(float vx, float vy) {
    if (vy != 0) {
        return vy < 0 ? msg::kDirUp : msg::kDirDown;
    }
    return vx < 0 ? msg::kDirLeft : msg::kDirRight;
}

// She is within range, out of reach, to the right, level with the monster
// for a retreat; the attack period of speed 1 is 6 seconds.
TEST_P(SmartRetreatTest, RightAfterABlowItBacksOffDrawnTurnedAbout) {
    const RetreatCase& c = GetParam();
    OpenGround(std::string("retreat-") + c.name);
    const uint32_t monster = SmartMonster(HerPointX() - 116, HerPointY() - 6);
    Block(monster).range = 400;
    Block(monster).lastAttackTick = os::GetTickCount() - c.sinceBlow;
    const float x = Block(monster).x;
    Run("CalcSMonster", monster);
    EXPECT_EQ(Block(monster).state, c.state);
    const bool away = Block(monster).x < x;
    EXPECT_EQ(away, c.state == state::kFlee);
    const int32_t course = CourseFacing(Block(monster).vx, Block(monster).vy);
    EXPECT_EQ(Block(monster).facing, c.turnedAbout ? (course + 2) % 4 : course);
}

INSTANTIATE_TEST_SUITE_P(Retreats, SmartRetreatTest,
                         ::testing::Values(RetreatCase{"WithinTheRetreat", 100, state::kFlee, true},
                                           RetreatCase{"JustBeforeItsEnd", 549, state::kFlee, true},
                                           RetreatCase{"AfterIt", 1000, state::kChase, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartBrainTest, ItsBlowIsSilentAndTheAnimationsEndMarksIt) {
    OpenGround("blow");
    const uint32_t monster = SmartMonsterBesideHer();
    const uint32_t longAgo = os::GetTickCount() - 7000;
    Block(monster).lastAttackTick = longAgo;
    RecordSounds();
    Run("CalcSMonster", monster);
    EXPECT_EQ(Block(monster).state, state::kAttack);
    EXPECT_LT(Data().hp, kHerHp);
    EXPECT_EQ(Block(monster).lastAttackTick, longAgo);
    EXPECT_EQ(Block(monster).attackStarted, 0);
    EXPECT_EQ(Block(monster).vx, 0);
    EXPECT_EQ(Block(monster).vy, 0);
    // Only hers, of the blow taken.
    EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), kMonsterAttackSound), 0)
        << ::testing::PrintToString(Sounds());
    EXPECT_FALSE(Sounds().empty()) << "her hurt sound was heard";
    for (int step = 0; step < 100 && Block(monster).state == state::kAttack; ++step) {
        WorldStep();
    }
    ASSERT_NE(Block(monster).state, state::kAttack) << "the attack animation never ended";
    EXPECT_NE(Block(monster).lastAttackTick, longAgo);
    EXPECT_LE(os::GetTickCount() - Block(monster).lastAttackTick, 33u * 3);
}

TEST_F(SmartBrainTest, WhileSheHidesItWandersAndStrikesNothing) {
    OpenGround("hides");
    const uint32_t monster = SmartMonsterBesideHer();
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    Data().specialStates[special_state::kInvisible].active = 1;
    Data().specialStates[special_state::kInvisible].timed = 0;
    SeedTester(3);
    for (int step = 0; step < 30; ++step) {
        WorldStep();
        ASSERT_EQ(Block(monster).state, state::kWander) << "step " << step;
    }
    EXPECT_EQ(Data().hp, kHerHp);
    EXPECT_NE(Block(monster).frame, 0u) << "it is drawn";
}

TEST_F(SmartBrainTest, UnderAScriptItOnlyWalksToTheTargetAndGetsItsAiBack) {
    OpenGround("scripted");
    const uint32_t monster = SmartMonsterBesideHer();
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    // Its AI changed since it was made: a script gives back the AI of its
    // making.
    Block(monster).ai = 5;
    const int32_t targetX = HerPointX() - 120;
    const int32_t targetY = HerPointY() + 40;
    Ask(monster, msg::kScriptTargetX, targetX);
    Ask(monster, msg::kScriptTargetY, targetY);
    EXPECT_EQ(Block(monster).ai, monster_ai::kScripted);
    for (int step = 0; step < 200 && Ask(monster, msg::kScriptQuery) == msg::kOffTarget; ++step) {
        WorldStep();
        ASSERT_NE(Block(monster).state, state::kAttack) << "step " << step;
    }
    EXPECT_EQ(Ask(monster, msg::kScriptQuery), msg::kOnTarget);
    EXPECT_EQ(Ask(monster, msg::kGetPosX), targetX);
    EXPECT_EQ(Ask(monster, msg::kGetPosY), targetY);
    EXPECT_EQ(Data().hp, kHerHp);
    Ask(monster, msg::kScriptRelease);
    EXPECT_EQ(Block(monster).ai, monster_ai::kSmart);
}

struct UnansweredCase {
    const char* message;
};

class SmartUnansweredTest : public SmartBrainTest,
                            public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(SmartUnansweredTest, ItLeavesMessagesOfThePlainBrainUnanswered) {
    OpenGround("unanswered");
    const uint32_t monster = SmartMonster(100, 100);
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    EXPECT_EQ(Ask(monster, GetParam().message, 40), msg::kNotHandled);
    EXPECT_EQ(Block(monster).x, 100);
    EXPECT_EQ(Block(monster).y, 100);
    EXPECT_EQ(Block(monster).state, state::kReady);
}

INSTANTIATE_TEST_SUITE_P(Messages, SmartUnansweredTest,
                         ::testing::Values(UnansweredCase{msg::kSetPosX},
                                           UnansweredCase{msg::kSetPosY},
                                           UnansweredCase{msg::kGetFrame},
                                           UnansweredCase{msg::kGetState},
                                           UnansweredCase{msg::kMonsterAttackPlayer}),
                         [](const auto& info) { return std::string(info.param.message); });

// Without a being-hit animation a hurt lasts 550 ms past the later of now
// and a hurt under way; a badly hurt smart monster does not decide to flee.
TEST_F(SmartBrainTest, ItsHurtLastsPastAHurtUnderWayAndNeverEndsInFlight) {
    OpenGround("hurt");
    const uint32_t monster = SmartMonster(100, 100);
    MonsterData& block = Block(monster);
    const uint32_t hitAnim = block.hitAnim;
    block.hitAnim = 0;
    const uint32_t now = os::GetTickCount();
    block.hurtEndTick = now - 100;
    Ask(monster, msg::kDamage, 1);
    EXPECT_EQ(block.state, state::kHurt);
    EXPECT_EQ(block.hurtEndTick, now + 550);
    block.hurtEndTick = now + 1000;
    Ask(monster, msg::kDamage, kTestMonsterHp - 2);
    EXPECT_EQ(block.hurtEndTick, now + 1550);
    EXPECT_EQ(block.hp, 1);
    EXPECT_EQ(block.savedState, state::kReady) << "no flight after the hurt";
    block.hitAnim = hitAnim;
    Ask(monster, msg::kDamage, 1);
    EXPECT_EQ(block.state, state::kDying);
    EXPECT_STREQ(services().GetObjectClassName(monster), "DyingSMonster");
}

struct Place {
    int32_t x;
    int32_t y;
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << "{" << place.x << ", " << place.y << "}";
}

// A U of solid tiles open to the left, the monster inside it and the
// heroine beyond its closed right side: the monster runs into the wall,
// follows it out round the open end and along the outside, and reaches her.
TEST_F(SmartBrainTest, ItGoesRoundAUShapedWallToHer) {
    MapFile map = Ground();
    SolidCells(map.layers[kLayer], 12, 12, 5, 13);  // the closed side
    SolidCells(map.layers[kLayer], 4, 12, 5, 5);    // the top arm
    SolidCells(map.layers[kLayer], 4, 12, 13, 13);  // the bottom arm
    OpenGround("u-wall", map, 300, 100);
    Data().hp = kHerHp;
    const uint32_t monster = SmartMonster(120, 130);
    MonsterData& block = Block(monster);
    block.walkSpeed = 2;
    block.runSpeed = 2;
    block.range = 400;
    SeedTester(1);
    constexpr int kEvery = 10;
    std::vector<Place> trace;
    for (int step = 0; step < 600 && block.state != state::kAttack; ++step) {
        if (step % kEvery == 0) {
            trace.push_back({static_cast<int32_t>(block.x), static_cast<int32_t>(block.y)});
        }
        WorldStep();
    }
    // Into the closed side, down it and along the bottom arm to the open
    // end, out round the arm's end, back along its outside, and up to her.
    const std::vector<Place> expected = {
        {120, 130}, {140, 118}, {160, 118}, {164, 134}, {164, 154}, {154, 164}, {134, 164},
        {114, 164}, {94, 164},  {74, 164},  {54, 164},  {36, 166},  {36, 186},  {38, 204},
        {58, 204},  {78, 204},  {98, 204},  {118, 204}, {138, 204}, {158, 204}, {178, 204},
        {198, 204}, {218, 190}, {238, 170}, {258, 150}};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(block.state, state::kAttack) << "it never reached her";
}

}  // namespace
}  // namespace velquin::testing
