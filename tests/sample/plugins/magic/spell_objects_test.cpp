// The spell objects as their callers make them: a fireball that flies and
// burns the first object of its class, a dazer that homes on a player, and
// frost that holds a player until she breaks it.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sample/plugins/magic/magic_fixture.h"

namespace velquin::testing {
namespace {

// A fireball's top-left corner, as it answers.
struct Place {
    int32_t x;
    int32_t y;
};

Place PlaceOf(uint32_t object) {
    return {GetEngineServices().SendObjectMessage(object, msg::kGetPosX, 0, 0),
            GetEngineServices().SendObjectMessage(object, msg::kGetPosY, 0, 0)};
}

TEST_F(MagicTest, AFireballFliesInItsFacingAndBurnsTheFirstMonsterInItsWayOnce) {
    const uint32_t first = Target(200, 292, kLayer, 16);
    const uint32_t second = Target(260, 292, kLayer, 16);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Not cast from an item: its caster keeps whatever control she had.
    Data().controllable = 0;
    const TableSizes before = Sizes();
    const uint32_t fireball = Fireball(100, 300, msg::kDirRight, Heroine(), "Monster", 5);
    ASSERT_NE(fireball, 0u);
    EXPECT_EQ(services().GetObjectClassName(fireball), std::string("Magic"));
    std::vector<Place> trace{PlaceOf(fireball)};
    while (Lives(fireball) && trace.size() < 200) {
        Step();
        if (Lives(fireball)) {
            trace.push_back(PlaceOf(fireball));
        }
    }
    ASSERT_FALSE(Lives(fireball));
    ASSERT_GE(trace.size(), 3u);
    // It moves right by the same stride each step until it strikes, then
    // bursts where it struck.
    const int32_t stride = trace[1].x - trace[0].x;
    EXPECT_GT(stride, 0);
    size_t struck = 1;
    while (struck + 1 < trace.size() && trace[struck + 1].x != trace[struck].x) {
        EXPECT_EQ(trace[struck + 1].x - trace[struck].x, stride);
        ++struck;
    }
    for (const Place& place : trace) {
        EXPECT_EQ(place.y, trace[0].y);
    }
    for (size_t later = struck; later < trace.size(); ++later) {
        EXPECT_EQ(trace[later].x, trace[struck].x);
    }
    EXPECT_GT(trace[struck].x + 16, 200);
    EXPECT_LT(trace[struck].x, 216);
    EXPECT_EQ(TakeTargetLog(), (std::vector<std::string>{"DAMAGE " + std::to_string(first) + " 5 " +
                                                         std::to_string(Heroine())}));
    EXPECT_EQ(Sizes(), before);
    EXPECT_EQ(Data().controllable, 0);
}

// A fireball seeks only its class: the bandit's burns players, not monsters.
// A spell keeps its plug-in loaded while it lives: the heroine who loaded it
// may be gone (here her use of it is given back, as her destruction does)
// while her fireball still flies.
TEST_F(MagicTest, AFireballOutlivesItsCastersUseOfThePlugIn) {
    const uint32_t fireball = Fireball(100, 300, msg::kDirRight, Heroine(), "Monster", 5);
    ASSERT_NE(fireball, 0u);
    services().UnloadPlugin("magic.dll");
    const Place start = PlaceOf(fireball);
    Steps(3);
    ASSERT_TRUE(Lives(fireball));
    EXPECT_GT(PlaceOf(fireball).x, start.x) << "it no longer flies";
    EXPECT_NE(services().FindPluginFunction("CalcFireball"), nullptr);
    services().LoadPlugin("magic.dll");
}

TEST_F(MagicTest, AFireballPassesOverObjectsOfAnotherClass) {
    ASSERT_NE(Target(100, 300, kLayer, 32), 0u);
    const uint32_t fireball = Fireball(90, 310, msg::kDirRight, 0, "PLAYERCLASS", 6);
    ASSERT_NE(fireball, 0u);
    Steps(4);
    EXPECT_TRUE(TakeTargetLog().empty());
    EXPECT_GT(PlaceOf(fireball).x, 100);
}

TEST_F(MagicTest, AFireballEndsWhenItLeavesTheMapOrHasFlownItsRange) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t facing;
        int steps;  // within which it is gone
    } const cases[] = {
        // The map is 640 by 480 pixels.
        {20, 300, msg::kDirLeft, 5},
        {300, 20, msg::kDirUp, 5},
        {620, 300, msg::kDirRight, 5},
        {300, 460, msg::kDirDown, 5},
        // Its range ends it long before the map's edge, over 100 steps away.
        {10, 240, msg::kDirRight, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const TableSizes before = Sizes();
        const uint32_t fireball = Fireball(c.x, c.y, c.facing, Heroine(), "Monster", 5);
        ASSERT_NE(fireball, 0u);
        EXPECT_TRUE(StepUntil([&] { return !Lives(fireball); }, c.steps));
        EXPECT_EQ(Sizes(), before);
    }
}

TEST_F(MagicTest, ADazerHomesOnItsTargetAndDazesHer) {
    const uint32_t bandit = Target(600, 400, kLayer, 32);
    const TableSizes before = Sizes();
    const uint32_t dazer = Dazer(616, 416, bandit, Heroine());
    ASSERT_NE(dazer, 0u);
    EXPECT_EQ(services().GetObjectClassName(dazer), std::string("Magic"));
    Step();
    EXPECT_FALSE(IsDazed());
    ASSERT_TRUE(StepUntil([&] { return !Lives(dazer); }, 1000));
    EXPECT_TRUE(IsDazed());
    EXPECT_EQ(Sizes(), before);
}

TEST_F(MagicTest, FrostbiteHoldsHerFrozenUntilHerStrugglesBreakIt) {
    const uint32_t ooze = Target(300, 300, kLayer, 32);
    const TableSizes before = Sizes();
    const uint32_t frost = Frostbite(static_cast<int32_t>(ooze), static_cast<int32_t>(Heroine()));
    ASSERT_NE(frost, 0u);
    EXPECT_EQ(services().GetObjectClassName(frost), std::string("Magic"));
    Step();
    EXPECT_TRUE(IsFrozen());
    // One frost holds her at a time.
    EXPECT_EQ(Frostbite(static_cast<int32_t>(ooze), static_cast<int32_t>(Heroine())), 0u);
    // It takes more than one struggle.
    Press(key::kSpace);
    EXPECT_TRUE(IsFrozen());
    EXPECT_TRUE(Lives(frost));
    for (int press = 0; press < 10 && IsFrozen(); ++press) {
        Press(key::kSpace);
    }
    EXPECT_FALSE(IsFrozen());
    EXPECT_FALSE(Lives(frost));
    EXPECT_EQ(Sizes(), before);
}

TEST_F(MagicTest, FrostbiteThawsByItselfInTheEnd) {
    const uint32_t frost = Frostbite(0, static_cast<int32_t>(Heroine()));
    ASSERT_NE(frost, 0u);
    Step();
    ASSERT_TRUE(IsFrozen());
    EXPECT_TRUE(StepUntil([&] { return !IsFrozen(); }, 2000));
    EXPECT_FALSE(Lives(frost));
}

// A target id that names no object, or an object that is no player, makes
// no spell: nobody is frozen or dazed, and nothing is left behind.
TEST_F(MagicTest, SpellsAtATargetThatIsNoPlayerAreNotMade) {
    const uint32_t monster = Target(300, 300, kLayer, 32);
    const uint32_t gone = Target(400, 300, kLayer, 32);
    services().DestroyObject(gone);
    const TableSizes before = Sizes();
    for (const uint32_t target : {0u, gone, 99999u, monster}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Frostbite(static_cast<int32_t>(Heroine()), static_cast<int32_t>(target)), 0u);
        EXPECT_EQ(Dazer(300, 300, Heroine(), target), 0u);
        Steps(3);
        EXPECT_EQ(Sizes(), before);
    }
    EXPECT_FALSE(IsFrozen());
    EXPECT_FALSE(IsDazed());
    EXPECT_TRUE(TakeTargetLog().empty());
}

}  // namespace
}  // namespace velquin::testing
