// Loot on the ground with the real heroine: its picture by its contents, and
// the heroine who walks over it picking it up, while the follower leaves it.
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/follower_data.h"
#include "tests/plugins/standard/loot/loot_fixture.h"

namespace velquin::testing {
namespace {

using standard::CoinData;

class CoinTest : public LootTest {
  protected:
    // Steps with the key held until the object is gone, within a generous
    // number of steps; whether it went.
    bool WalkUntilGone(uint32_t virtualKey, uint32_t object) {
        Hold(virtualKey);
        for (int step = 0; step < 200 && services().GetGameObject(object) != nullptr; ++step) {
            Step();
        }
        Release(virtualKey);
        return services().GetGameObject(object) == nullptr;
    }
};

TEST_F(CoinTest, TheLootShowsTheSequenceOfItsContentsAndAmount) {
    struct Case {
        const char* contents;
        int32_t count;
        int32_t sequence;
    };
    const Case cases[] = {
        {"Gold Piece", 5, 0},  {"Gold Piece", 6, 1},  {"Gold Piece", 12, 1},
        {"Gold Piece", 13, 2}, {"Gold Piece", 20, 2}, {"Gold Piece", 21, 3},
        {"Herb", 1, 4},        {"Fig Seed", 2, 5},    {"Peach", 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contents) + " " + std::to_string(c.count));
        const uint32_t coin = CreateCoin(c.contents, c.count);
        Step();
        const int32_t frame = services().SendObjectMessage(coin, msg::kGetFrame, 0, 0);
        EXPECT_TRUE(
            IsFrameOf(static_cast<uint32_t>(frame), BlockOf<CoinData>(coin).animation, c.sequence));
        services().DestroyObject(coin);
    }
}

TEST_F(CoinTest, TheHeroineWalkingOverItPicksItUp) {
    struct Case {
        const char* contents;
        int32_t count;
        const char* notice;
        int32_t gold;
        int32_t herbs;
    };
    const Case cases[] = {
        {"Gold Piece", 7, "You found 7 Gold Pieces.", 7, 0},
        {"Gold Piece", 1, "You found 1 Gold Piece.", 1, 0},
        {"Herb", 2, "You found 2 Herbs.", 0, 2},
        {"Herb", 1, "You found 1 Herb.", 0, 1},
    };
    int32_t x = static_cast<int32_t>(kHerX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        const int32_t gold = Data().gold;
        const int32_t herbs = Held("Herb");
        x = static_cast<int32_t>(Data().x) + 120;
        const uint32_t coin = CreateCoin(c.contents, c.count, x, static_cast<int32_t>(kHerY) + 32);
        services().CloseNotices();
        ASSERT_TRUE(WalkUntilGone(key::kRight, coin)) << "the loot is still lying";
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
        EXPECT_EQ(Data().gold, gold + c.gold);
        EXPECT_EQ(Held("Herb"), herbs + c.herbs);
        EXPECT_EQ(PickUpSoundPlayed(), c.herbs > 0);
        AudioRecord::calls.clear();
        Steps(4);
    }
}

// The follower is of the player class but has no inventory and no gold.
TEST_F(CoinTest, TheFollowerLeavesItLying) {
    const uint32_t follower = CreateFollower(300, 300);
    const int32_t gold = Data().gold;
    for (int step = 0; step < 5; ++step) {
        const FollowerData& ball = BlockOf<FollowerData>(follower);
        const uint32_t coin =
            CreateCoin("Gold Piece", 3, static_cast<int32_t>(ball.x), static_cast<int32_t>(ball.y));
        Step();
        EXPECT_NE(services().GetGameObject(coin), nullptr) << step;
        services().DestroyObject(coin);
    }
    EXPECT_EQ(Data().gold, gold);
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace velquin::testing
