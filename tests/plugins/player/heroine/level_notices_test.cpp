// The notices of the heroine's rise in level and the power move that the
// rise to level 3 brings, with the sample's level table and item table.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/plugins/player/player_input_fixture.h"

namespace velquin::testing {
namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

class LevelNoticesTest : public PlayerInputTest {
  protected:
    void SetUp() override {
        PlayerInputTest::SetUp();
        play_->MakeCurrent();
    }

    int32_t PowerBlows() const {
        return services().GetInventoryItemCount(Data().inventory, "Power Blow");
    }
};

TEST_F(LevelNoticesTest, EachRiseIsAnnouncedAndTheRiseToLevelThreeBringsThePowerBlow) {
    const struct {
        int32_t level;
        int32_t xp;
        int32_t gain;
        int32_t newLevel;
        const char* notice;
        int32_t powerBlows;
    } cases[] = {
        {1, 0, 100, 2, "You have gained level 2", 0},
        {2, 200, 60, 3, "You Gained  Power Blow and level 3", 1},
        {3, 400, 50, 4, "You have gained level 4", 0},
    };
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Data() = baseline;
        services().RemoveInventoryItem(Data().inventory, "Power Blow", 100);
        Data().level = c.level;
        Data().xp = c.xp;
        // The next level's XP as the level table gives it after c.level.
        Data().nextLevelXp = c.level == 1 ? 100 : (c.level == 2 ? 250 : 450);
        services().CloseNotices();
        services().SendObjectMessage(Heroine(), "INC_XP", 0, c.gain);
        EXPECT_EQ(Data().level, c.newLevel);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
        EXPECT_EQ(PowerBlows(), c.powerBlows);
    }
}

// XP that reaches the next-level mark of her block but not what the level
// table asks, or a level past which the table cannot count: no rise, and so
// neither a notice nor a power move.
TEST_F(LevelNoticesTest, AGainThatRaisesNoLevelAnnouncesNothingAndBringsNothing) {
    const struct {
        int32_t level;
        int32_t xp;
        int32_t nextLevelXp;
        int32_t gain;
    } cases[] = {
        {2, 150, 200, 50},                    // level 3 costs 250 in the table
        {2, 100, 250, 10},                    // not yet there
        {kMost - 1, kMost - 10, kMost, 100},  // the top of the count
    };
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Data() = baseline;
        Data().level = c.level;
        Data().xp = c.xp;
        Data().nextLevelXp = c.nextLevelXp;
        services().CloseNotices();
        services().SendObjectMessage(Heroine(), "INC_XP", 0, c.gain);
        ASSERT_EQ(Data().level, c.level);
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(PowerBlows(), 0);
    }
}

}  // namespace
}  // namespace velquin::testing
