// A plain monster's blow at the heroine: the wait between blows by its
// walking speed, also across the clock's wrap, the first blow's wait after
// the approach starts, the hit chance against her evade and the damage
// against her defence, with the tester's generator seeded for the rolls.
#include <gtest/gtest.h>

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

class MonsterBlowTest : public MonsterTest {
  protected:
    // A monster 30 pixels to her left, within reach, whose blows always hit
    // for at least 7 points unless a case says otherwise.
    uint32_t MonsterBesideHer(const std::string& stem) {
        OpenGround(stem);
        Data().hp = kHerHp;
        Data().maxHp = kHerHp;
        const uint32_t monster =
            MakeMonster(static_cast<int32_t>(Data().x) - 30, static_cast<int32_t>(Data().y) + 16);
        Block(monster).accuracy = 1000;
        Block(monster).attack = HerDefence() + 10;
        return monster;
    }
    int32_t HerDefence() const {
        return services().SendObjectMessage(Heroine(), msg::kIncDefense, 0, 0);
    }
    int32_t HerLoss() const { return kHerHp - Data().hp; }
};

struct PeriodCase {
    const char* name;
    float walkSpeed;
    uint32_t clock;  // 0: the fixture's
    uint32_t sinceLastBlow;
    bool strikes;
};

class MonsterPeriodTest : public MonsterBlowTest,
                          public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(MonsterPeriodTest, ABlowWaitsForTheAttackPeriodAfterTheLast) {
    const PeriodCase& c = GetParam();
    const uint32_t monster = MonsterBesideHer(std::string("period-") + c.name);
    const Rect area = HerFrame();
    if (c.clock != 0) {
        os::SetTickCount(c.clock);
    }
    Block(monster).walkSpeed = c.walkSpeed;
    Block(monster).lastAttackTick = os::GetTickCount() - c.sinceLastBlow;
    Attack(monster, area);
    EXPECT_EQ(Block(monster).state == state::kAttack, c.strikes);
    EXPECT_EQ(HerLoss() > 0, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, MonsterPeriodTest,
    ::testing::Values(PeriodCase{"Speed1WaitsSixSeconds", 1, 0, 6000, false},
                      PeriodCase{"Speed1StrikesAfterThem", 1, 0, 6001, true},
                      PeriodCase{"Speed2WaitsThreeSeconds", 2, 0, 3000, false},
                      PeriodCase{"Speed2StrikesAfterThem", 2, 0, 3001, true},
                      // A monster that does not walk strikes as one of speed 1.
                      PeriodCase{"Speed0WaitsAsSpeed1", 0, 0, 6000, false},
                      PeriodCase{"Speed0StrikesAsSpeed1", 0, 0, 6001, true},
                      // Across the clock's wrap: the last blow before it and the clock just
                      // after it, or the period ending after it.
                      PeriodCase{"PastTheWrapStrikes", 2, 500, 4000, true},
                      PeriodCase{"BeforeTheWrapWaits", 2, 0xFFFFFF00u, 2000, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DelayCase {
    const char* name;
    int32_t attackDelay;
    uint32_t later;  // the second try this long after the first; 0 none
    bool strikes;
};

class MonsterDelayTest : public MonsterBlowTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(MonsterDelayTest, TheFirstBlowWaitsTwiceTheDelayAfterTheApproachStarts) {
    const DelayCase& c = GetParam();
    const uint32_t monster = MonsterBesideHer(std::string("delay-") + c.name);
    const Rect area = HerFrame();
    Block(monster).attackDelay = c.attackDelay;
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    const uint32_t start = os::GetTickCount();
    Attack(monster, area);
    EXPECT_EQ(Block(monster).attackStartTick, start);
    if (c.later != 0) {
        ASSERT_NE(Block(monster).state, state::kAttack);
        os::AdvanceClock(c.later);
        Attack(monster, area);
    }
    EXPECT_EQ(Block(monster).state == state::kAttack, c.strikes);
    EXPECT_EQ(Block(monster).attackStarted == 0, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Delays, MonsterDelayTest,
                         ::testing::Values(DelayCase{"NoDelayStrikesAtOnce", 0, 0, true},
                                           DelayCase{"ADelayHoldsTheFirstTry", 100, 0, false},
                                           DelayCase{"JustShortOfTwiceTheDelay", 100, 199, false},
                                           DelayCase{"TwiceTheDelay", 100, 200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChanceCase {
    const char* name;
    int roll;
    bool hits;
};

class MonsterChanceTest : public MonsterBlowTest,
                          public ::testing::WithParamInterface<ChanceCase> {};

// Her evade 80 above the monster's accuracy leaves the least chance: 26 in
// 100.
TEST_P(MonsterChanceTest, AnEvade80AboveTheAccuracyLeavesRollsUpTo25) {
    const ChanceCase& c = GetParam();
    const uint32_t monster = MonsterBesideHer(std::string("chance-") + c.name);
    Block(monster).accuracy = 40;
    Data().evade = 120;
    ASSERT_EQ(services().SendObjectMessage(Heroine(), msg::kGetEvade, 0, 0), 120);
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    SeedTester(SeedWhoseDraws(1, [&](const std::vector<int>& d) { return d[0] % 100 == c.roll; }));
    Attack(monster, HerFrame());
    EXPECT_EQ(Block(monster).state, state::kAttack);
    EXPECT_EQ(HerLoss() > 0, c.hits);
}

INSTANTIATE_TEST_SUITE_P(Rolls, MonsterChanceTest,
                         ::testing::Values(ChanceCase{"Roll0Hits", 0, true},
                                           ChanceCase{"Roll25Hits", 25, true},
                                           ChanceCase{"Roll26Misses", 26, false},
                                           ChanceCase{"Roll99Misses", 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    int32_t attackOverDefence;
    int spread;  // the second draw, modulo the spread's range
    int parity;  // the third draw modulo 2; -1 any
    int32_t damage;
};

class MonsterDamageTest : public MonsterBlowTest,
                          public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MonsterDamageTest, TheDamageIsTheAttackOverTheDefenceAThirdMoreOrLess) {
    const DamageCase& c = GetParam();
    const uint32_t monster = MonsterBesideHer(std::string("damage-") + c.name);
    Block(monster).attack = HerDefence() + c.attackOverDefence;
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    const int range = c.attackOverDefence < 3 ? 3 : c.attackOverDefence / 3 + 1;
    SeedTester(SeedWhoseDraws(3, [&](const std::vector<int>& d) {
        return d[1] % range == c.spread && (c.parity < 0 || d[2] % 2 == c.parity);
    }));
    Attack(monster, HerFrame());
    EXPECT_EQ(HerLoss(), c.damage);
    // No damage sends nothing: she is not hurt at all.
    EXPECT_EQ(Data().invulnerable != 0, c.damage > 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, MonsterDamageTest,
                         ::testing::Values(DamageCase{"ThreeOverAThirdMore", 3, 1, 1, 4},
                                           DamageCase{"ThreeOverAThirdLess", 3, 1, 0, 2},
                                           DamageCase{"ThreeOverExactly", 3, 0, -1, 3},
                                           DamageCase{"NineOverAThirdMore", 9, 3, 1, 12},
                                           DamageCase{"TwoOverRollsTwo", 2, 2, -1, 2},
                                           DamageCase{"TwoOverRollsOne", 2, 1, -1, 1},
                                           DamageCase{"TwoOverRollsNothing", 2, 0, -1, 0},
                                           DamageCase{"BelowTheDefenceRollsLikeTwo", -5, 2, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin::testing
