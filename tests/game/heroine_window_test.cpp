// The real program in a window: a new game puts the heroine on the sample
// town, the arrow keys walk her, and the auto-save keys bring her back to
// where the game was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/game_window_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// The middle of the heroine's body where a new game puts her (the sample's
// "StartX", "StartY"), in frame pixels; the view stays on the town's corner
// while she is there.
constexpr int kStartX = 112 + 16;
constexpr int kStartY = 112 + 32;
// Where she stands after walking right: well clear of the start.
constexpr int kWalkedX = kStartX + 120;

class HeroineWindowTest : public GameWindowTest {
  protected:
    // A copy of the sample game, so that its save folder is the test's own.
    fs::path OwnGame() {
        const fs::path game = work_ / "game";
        fs::copy(VELQUIN_GAME_DIR, game, fs::copy_options::recursive);
        return game;
    }

    // Waits until the frame pixel shows her (not grass) or grass, as asked.
    ::testing::AssertionResult WaitForHeroineAt(int x, int y, bool there) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const Geometry shown{0, 0, window.width, window.height};
            ::testing::AssertionResult grass =
                NearColour(FramePixel(screen, window, shown, x, y), kGrass);
            if (grass == there) {
                return ::testing::AssertionFailure()
                       << (there ? "grass" : "not grass") << " at " << x << "," << y;
            }
            return ::testing::AssertionSuccess();
        });
    }

    void HoldKey(const std::string& key) { X("xdotool keydown " + key); }
    void ReleaseKey(const std::string& key) { X("xdotool keyup " + key); }
};

TEST_F(HeroineWindowTest, TheArrowKeysWalkHerAndTheAutoSaveKeysBringHerBack) {
    const fs::path game = OwnGame();
    ASSERT_NO_FATAL_FAILURE(StartGame(game));
    Press("Return");
    ASSERT_TRUE(WaitForHeroineAt(kStartX, kStartY, true)) << "she is not at the start";
    ASSERT_TRUE(WaitForHeroineAt(kWalkedX, kStartY, false));

    // F6 saves the game as "AutoSave".
    Press("F6");
    const fs::path save = game / "save" / "AutoSave.sav";
    ASSERT_TRUE(WaitForScreen([&](const RgbPicture&, const Geometry&) {
        return fs::exists(save) && fs::file_size(save) > 0
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "no " << save;
    }));

    // Right held: she walks away from the start.
    HoldKey("Right");
    const ::testing::AssertionResult walked = WaitForHeroineAt(kWalkedX, kStartY, true);
    ReleaseKey("Right");
    ASSERT_TRUE(walked) << "she did not walk right";
    EXPECT_TRUE(WaitForHeroineAt(kStartX, kStartY, false)) << "she is still at the start";

    // F7 loads "AutoSave": she is back where the game was saved.
    Press("F7");
    EXPECT_TRUE(WaitForHeroineAt(kStartX, kStartY, true)) << "she is not back at the saved spot";
    EXPECT_TRUE(WaitForHeroineAt(kWalkedX, kStartY, false));

    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
