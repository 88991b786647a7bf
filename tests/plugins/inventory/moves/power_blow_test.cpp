// PowerBlow on the real heroine: one strike at everything in the area in
// front of her, its sequence played once.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/plugins/inventory/moves/power_move_fixture.h"

namespace velquin::testing {
namespace {

class PowerBlowTest : public PowerMoveTest {
  protected:
    // Her strike area at the fixture's spot, by facing, with a frame of the
    // sprite sets' size: the 26-pixel square at her feet, (103, 88) to
    // (129, 114), stretched in front of her.
    static constexpr Rect kAreas[] = {
        {95, 108, 137, 140},  // down
        {123, 74, 155, 116},  // right
        {95, 62, 137, 94},    // up
        {77, 74, 109, 116},   // left
    };

    void SetUp() override {
        PowerMoveTest::SetUp();
        Data().str = 7;
    }

    uint32_t ReadyBlow() {
        const uint32_t item = GiveMove(kPowerBlow);
        MakeReady(item);
        return item;
    }
};

TEST_F(PowerBlowTest, ItHitsEveryTargetInTheAreaOnceAndIsSpentOnce) {
    const uint32_t item = ReadyBlow();
    Data().facing = msg::kDirRight;
    const uint32_t first = Dummy({130, 80, 140, 100});
    const uint32_t second = Dummy({135, 85, 145, 105});
    UseMove(item);
    Step();
    const std::vector<std::string> struck = TakeDummyLog();
    EXPECT_EQ(struck.size(), 2u);
    EXPECT_NE(std::find(struck.begin(), struck.end(), Line("DAMAGE", first, 21)), struck.end());
    EXPECT_NE(std::find(struck.begin(), struck.end(), Line("DAMAGE", second, 21)), struck.end());
    EXPECT_TRUE(Data().attacker == first || Data().attacker == second);
    EXPECT_EQ(Send(item, "GET_STR", Heroine(), 0), 0) << "spent";
    // Her experience charges it again meanwhile; the strike does not spend it
    // a second time.
    Send(item, "DAMAGE", Heroine(), 40);
    ASSERT_TRUE(StepUntilStanding());
    EXPECT_EQ(TakeDummyLog(), std::vector<std::string>{});
    EXPECT_EQ(Block(item)->charge, 60);
}

TEST_F(PowerBlowTest, AMissLeavesItReady) {
    const uint32_t item = ReadyBlow();
    Data().attacker = Dummy({300, 300, 310, 310});
    UseMove(item);
    ASSERT_TRUE(StepUntilStanding());
    EXPECT_EQ(TakeDummyLog(), std::vector<std::string>{});
    EXPECT_EQ(Block(item)->charge, 0);
    EXPECT_EQ(Data().attacker, 0u) << "an earlier attacker is no target of the move";
}

// Her sequence of her facing, at the move's offsets, until it has played.
TEST_F(PowerBlowTest, SheShowsTheSequenceOfHerFacingOnceAndStands) {
    const uint32_t item = ReadyBlow();
    Data().facing = msg::kDirUp;
    const uint32_t animation = Block(item)->animation;
    UseMove(item);
    int shown = 0;
    while (Data().state == player_state::kPowerMove && shown < 10) {
        Step();
        ++shown;
        EXPECT_TRUE(IsFrameOf(Data().lastImage, animation, msg::kDirUp)) << "draw " << shown;
        if (Data().state == player_state::kPowerMove) {
            EXPECT_EQ(Data().pictureOffsetX, -15);
            EXPECT_EQ(Data().pictureOffsetY, -11);
        }
    }
    EXPECT_EQ(shown, kFrames);
    EXPECT_EQ(Data().state, player_state::kStand);
    EXPECT_TRUE(HooksCleared());
}

// A target just inside each edge of the area is struck, one just outside is
// not.
TEST_F(PowerBlowTest, TheStrikeAreaLiesInFrontOfHerByFacing) {
    for (int32_t facing = 0; facing < 4; ++facing) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        const Rect a = kAreas[facing];
        const int32_t midX = (a.left + a.right) / 2;
        const int32_t midY = (a.top + a.bottom) / 2;
        const std::vector<Rect> inside = {
            {a.left - 1, midY, a.left, midY + 1},
            {a.right, midY, a.right + 1, midY + 1},
            {midX, a.top - 1, midX + 1, a.top},
            {midX, a.bottom, midX + 1, a.bottom + 1},
        };
        const std::vector<Rect> outside = {
            {a.left - 2, midY, a.left - 1, midY + 1},
            {a.right + 1, midY, a.right + 2, midY + 1},
            {midX, a.top - 2, midX + 1, a.top - 1},
            {midX, a.bottom + 1, midX + 1, a.bottom + 2},
        };
        std::vector<uint32_t> dummies;
        std::vector<std::string> expected;
        for (const Rect& rect : inside) {
            dummies.push_back(Dummy(rect));
            expected.push_back(Line("DAMAGE", dummies.back(), 21));
        }
        for (const Rect& rect : outside) {
            dummies.push_back(Dummy(rect));
        }
        const uint32_t item = ReadyBlow();
        ASSERT_EQ(Data().width, kFrameWidth);
        ASSERT_EQ(Data().height, kFrameHeight);
        Data().facing = facing;
        UseMove(item);
        ASSERT_TRUE(StepUntilStanding());
        std::vector<std::string> struck = LinesOf(TakeDummyLog(), {msg::kDamage});
        std::sort(struck.begin(), struck.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(struck, expected);
        for (const uint32_t dummy : dummies) {
            services().DestroyObject(dummy);
        }
        TakeMove();
    }
}

}  // namespace
}  // namespace velquin::testing
