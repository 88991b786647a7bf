// The things of the sample town, with the real heroine in a headless play
// mode on the town map from her start: the bush at her left falls to her
// strike, the gold chest behind it opens for her, and the old oak at her
// right can be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/platform/modes/mode_manager.h"
#include "program/world/animations/animation_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

constexpr float kStartX = 240;
constexpr float kStartY = 168;

class TownThingsTest : public PlayerSceneTest {
  protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        OpenPlayWithHeroine();
        WorldStep();
        baseline_ = Sizes();
        town_ = PutHeroineOn("town.map", kStartX, kStartY, 0);
        HeroineObject()->map = 0;
        WorldStep();
    }

    struct TableSizes {
        uint32_t names;
        uint32_t animations;
        bool operator==(const TableSizes&) const = default;
    };
    TableSizes Sizes() const {
        const WorldTables& tables = play_->Tables();
        return {tables.names->LiveCount(), tables.animations->LiveCount()};
    }

    // Steps until `done` holds, at most `limit` steps; whether it came.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int step = 0; step < limit && !done(); ++step) {
            WorldStep();
        }
        return done();
    }

    void Press(uint32_t key) {
        Hold(key);
        WorldStep();
        Release(key);
        WorldStep();
    }

    // Holds the key until she stops moving: something stands in her way.
    void WalkUntilStopped(uint32_t key) {
        Hold(key);
        float last = -1;
        for (int step = 0; step < 200 && Data().x != last; ++step) {
            last = Data().x;
            WorldSteps(2);
        }
        Release(key);
        WorldSteps(2);
    }

    TableSizes baseline_{};
    uint32_t town_ = 0;

    static uint32_t Find(const char* className, const char* instanceName) {
        uint32_t* found = services().FindObjects(className, instanceName);
        const uint32_t first = found != nullptr ? found[0] : 0;
        services().FreeEngineMemory(found);
        return first;
    }
};

TEST_F(TownThingsTest, HerStrikeCutsTheBushAndTheGoldChestBehindItOpensForHer) {
    ASSERT_NE(Find("Bush", "Bush-200-196"), 0u) << "no bush on the town map";
    WalkUntilStopped(key::kLeft);
    EXPECT_EQ(Data().facing, msg::kDirLeft);
    EXPECT_GT(Data().x, 200.0f) << "she walked through the bush";

    Press(key::kSpace);
    EXPECT_TRUE(StepUntil([] { return Find("Bush", "Bush-200-196") == 0; }, 200))
        << "the bush still stands";

    const int32_t gold = Data().gold;
    WalkUntilStopped(key::kLeft);
    EXPECT_LT(Data().x, 200.0f) << "she did not walk on where the bush stood";
    Press(key::kSpace);
    EXPECT_EQ(Data().gold, gold + 25);
    EXPECT_EQ(services().GetIntVariable(0, "gold chest"), 1);
    Press(key::kSpace);
    EXPECT_EQ(Data().gold, gold + 25) << "an opened chest gave twice";
}

TEST_F(TownThingsTest, TheOldOakAtHerRightCanBeRead) {
    WalkUntilStopped(key::kRight);
    EXPECT_EQ(Data().facing, msg::kDirRight);
    GameMode* before = manager_->ActiveMode();
    Press(key::kSpace);
    EXPECT_NE(manager_->ActiveMode(), before) << "no text over the play";
    EXPECT_NE(Data().state, player_state::kAttack);
}

// The town's objects gone, every name and animation they took is given back.
TEST_F(TownThingsTest, RemovingTheTownsObjectsLeavesTheTablesAsBeforeTheTown) {
    WorldSteps(30);
    ASSERT_NE(Sizes(), baseline_);
    play_->RemoveMapObjects(town_);
    WorldStep();
    const TableSizes after = Sizes();
    EXPECT_EQ(after.names, baseline_.names);
    EXPECT_EQ(after.animations, baseline_.animations);
}

}  // namespace
}  // namespace velquin::testing
