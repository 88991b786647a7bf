// Ululating on the real heroine: the first target in front of her held
// through four stages while she closes in, then struck and let go.
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "tests/plugins/inventory/moves/power_move_fixture.h"

namespace velquin::testing {
namespace {

class UlulatingTest : public PowerMoveTest {
  protected:
    // In her strike area facing right, ahead of her, and clear of her feet.
    static constexpr Rect kAhead = {130, 74, 140, 85};
    // Far from her in every facing.
    static constexpr Rect kFar = {300, 300, 310, 310};

    void SetUp() override {
        PowerMoveTest::SetUp();
        Data().str = 7;
        Data().facing = msg::kDirRight;
        Data().maxMp = 80;
        Data().mp = 50;
        item_ = GiveMove(kUlulating);
        MakeReady(item_);
    }

    // The stage whose sequence her frame belongs to; -1 for none.
    int32_t StageShown() const {
        for (int32_t stage = 0; stage < 4; ++stage) {
            if (IsFrameOf(Data().lastImage, Block(item_)->animation, Data().facing + 4 * stage)) {
                return stage;
            }
        }
        return -1;
    }

    // Steps through the move; the stages she showed, one a draw.
    std::vector<int32_t> PlayToTheEnd() {
        std::vector<int32_t> stages;
        for (int step = 0; step < 60 && Data().state == player_state::kPowerMove; ++step) {
            Step();
            stages.push_back(StageShown());
        }
        return stages;
    }

    // The stages in the order shown, each once however many draws it lasted.
    static std::vector<int32_t> InTurn(const std::vector<int32_t>& shown) {
        std::vector<int32_t> stages;
        for (const int32_t stage : shown) {
            if (stages.empty() || stages.back() != stage) {
                stages.push_back(stage);
            }
        }
        return stages;
    }
    static inline const std::vector<int32_t> kFourStages = {0, 1, 2, 3};

    uint32_t item_ = 0;
};

TEST_F(UlulatingTest, ItHoldsPullsAndStrikesOneTargetThroughFourStages) {
    const uint32_t dummies[] = {Dummy(kAhead), Dummy({132, 76, 142, 87})};
    // The push of a step is its tick count modulo 4: a step of 3 is waited for.
    while ((os::GetTickCount() + 33) % 4 != 3) {
        Step();
    }
    UseMove(item_);
    AudioRecord::calls.clear();
    Step();
    const uint32_t held = Data().attacker;
    ASSERT_TRUE(held == dummies[0] || held == dummies[1]) << held;
    const uint32_t other = held == dummies[0] ? dummies[1] : dummies[0];
    const std::vector<std::string> strike = {Line("PARALYZE", held, 1), Line("PARALYZE", held, 1),
                                             Line("PUSHX", held, 3)};
    EXPECT_EQ(TakeDummyLog(), strike);
    EXPECT_EQ(Data().x, 103.0f) << "she closes in on the target";
    EXPECT_EQ(Send(item_, "GET_STR", Heroine(), 0), 0) << "spent as it starts";

    std::vector<int32_t> stages = {StageShown()};
    const std::vector<int32_t> rest = PlayToTheEnd();
    stages.insert(stages.end(), rest.begin(), rest.end());
    EXPECT_EQ(InTurn(stages), kFourStages);
    const std::vector<std::string> release = {Line("DAMAGE", held, 21), Line("PARALYZE", held, 0)};
    EXPECT_EQ(TakeDummyLog(), release) << "the other target " << other << " is never touched";
    EXPECT_EQ(Data().mp, 30) << "she pays 20 MP";
    EXPECT_EQ(Data().state, player_state::kStand);
    EXPECT_TRUE(HooksCleared());
    EXPECT_EQ(AudioRecord::calls, std::vector<std::string>{"effect sounds\\special attack 2.wav"});
    for (const uint32_t dummy : dummies) {
        services().DestroyObject(dummy);
    }
}

TEST_F(UlulatingTest, WithNoOneInFrontOfHerSheSingsTheFourStagesAndStrikesNoOne) {
    const uint32_t far = Dummy(kFar);
    UseMove(item_);
    EXPECT_EQ(InTurn(PlayToTheEnd()), kFourStages);
    EXPECT_EQ(TakeDummyLog(), std::vector<std::string>{});
    EXPECT_EQ(Data().mp, 50);
    EXPECT_EQ(Data().attacker, 0u);
    EXPECT_TRUE(HooksCleared());
    services().DestroyObject(far);
}

// The attacker field may hold whoever hit her long before: the move seizes
// what is in front of her.
TEST_F(UlulatingTest, AnEarlierAttackerIsNotTheOneSheHolds) {
    const uint32_t earlier = Dummy(kFar);
    const uint32_t ahead = Dummy(kAhead);
    Data().attacker = earlier;
    UseMove(item_);
    PlayToTheEnd();
    const std::vector<std::string> log = TakeDummyLog();
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(" " + std::to_string(earlier) + " "), std::string::npos) << line;
    }
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(log.back(), Line("PARALYZE", ahead, 0));
    services().DestroyObject(earlier);
}

TEST_F(UlulatingTest, ATargetThatIsGoneMidMoveIsLetGo) {
    const uint32_t held = Dummy(kAhead);
    UseMove(item_);
    Steps(2);
    ASSERT_EQ(Data().attacker, held);
    services().DestroyObject(held);
    TakeDummyLog();
    PlayToTheEnd();
    EXPECT_EQ(Data().state, player_state::kStand);
    EXPECT_EQ(Data().attacker, 0u);
    EXPECT_EQ(Data().mp, 50) << "no one was struck";
    EXPECT_TRUE(HooksCleared());
}

}  // namespace
}  // namespace velquin::testing
