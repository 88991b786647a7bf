// The heroine in a saved game: what a load brings back, and that play shows
// her map again once it is loaded.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/plugins/player/player_fixture.h"

namespace velquin::testing {
namespace {

class PlayerSavedGameTest : public PlayerTest {
  protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "save" / (save_ + ".sav"), ignored);
        PlayerTest::TearDown();
    }

    const std::string save_ = "player-" + std::to_string(getpid());
};

TEST_F(PlayerSavedGameTest, AfterALoadPlayShowsHerMapWithHerWhereSheWasSaved) {
    OpenPlayWithHeroine();
    const uint32_t map = PutHeroineOn(WriteMap("saved", EmptyMap(40, 30, 3)), 300, 200, 1);
    Data().facing = 3;
    services().SaveGame(save_.c_str());
    Data().x = 500;
    Data().facing = 1;
    Step();

    ASSERT_EQ(services().LoadGame(save_.c_str()), 1);
    EXPECT_EQ(Program().shownMap, 0u) << "a load shows no map until one is asked for";
    Steps(3);
    EXPECT_EQ(Data().x, 300.0f);
    EXPECT_EQ(Data().facing, 3);
    EXPECT_EQ(Data().map, map);
    EXPECT_EQ(Program().shownMap, map);
    EXPECT_EQ(Program().cameraX, 300 + 16);
}

}  // namespace
}  // namespace velquin::testing
