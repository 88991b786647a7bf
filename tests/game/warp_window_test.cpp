// The real program in a window: the heroine walks from her start through the
// garden door into the warp beyond it, arrives in the sample garden, picks up
// a rock lying there and throws it. Every leg of the way ends where something
// stops her, so no leg depends on how fast the machine is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/game_window_fixture.h"
#include "tests/game/sprite_match.h"

namespace velquin::testing {
namespace {

// The upper left of the view: trees, chests and the garden door, away from
// the crier's bell, the square's sparkle and the lake's shimmer.
constexpr Area kStillScenery = {0, 0, kFrameWidth / 2, 160};
// Round the heroine at the view's centre: what she walks up to and what she
// lifts over her head.
constexpr Area kRoundHer = {kFrameWidth / 2 - 72, kFrameHeight / 2 - 104, kFrameWidth / 2 + 96,
                            kFrameHeight / 2 + 64};

class WarpWindowTest : public GameWindowTest {
  protected:
    FrameArea PhotographNow(const Area& area) {
        geometry_ = ClientGeometry();
        return Photograph(Screenshot(), geometry_, area);
    }

    // Holds the key until the view stops moving: two photographs in a row of
    // still scenery alike. The view follows her, so she has stopped.
    ::testing::AssertionResult WalkUntilStopped(const std::string& key) {
        X("xdotool keydown " + key);
        std::vector<int> last;
        bool moved = false;
        const ::testing::AssertionResult stopped =
            WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
                std::vector<int> now = Photograph(screen, window, kStillScenery).rgb;
                const bool still = moved && now == last;
                moved = moved || (!last.empty() && now != last);
                last = std::move(now);
                return still ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "the view still moves";
            });
        X("xdotool keyup " + key);
        return stopped;
    }

    // Where the sprite frame shows round her with its top left corner in
    // `corners`, if anywhere.
    static std::optional<Spot> FindRoundHer(const RgbPicture& screen, const Geometry& window,
                                            const tools::RgbPicture& sprite,
                                            const Area& corners = kRoundHer) {
        return Find(Photograph(screen, window, kRoundHer), sprite, corners);
    }

    // Holds the key until the sprite frame shows twice in a row at one spot
    // in `place` (the top left corners where it may show): the view follows
    // her, so she has walked to where it shows there and stopped. Answers the
    // spot in `at`.
    ::testing::AssertionResult WalkUntilItShows(const std::string& key,
                                                const tools::RgbPicture& sprite, const Area& place,
                                                Spot& at) {
        X("xdotool keydown " + key);
        std::optional<Spot> last;
        const ::testing::AssertionResult still =
            WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
                const std::optional<Spot> now = FindRoundHer(screen, window, sprite, place);
                const bool stopped = now && now == last;
                last = now;
                return stopped ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << "not where it shows there";
            });
        X("xdotool keyup " + key);
        if (last) {
            at = *last;
        }
        return still;
    }

    // Waits until the sprite frame shows with its top left corner in
    // `corners` (or no longer does).
    ::testing::AssertionResult WaitForSprite(const tools::RgbPicture& sprite, const Area& corners,
                                             bool shown) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const bool found = FindRoundHer(screen, window, sprite, corners).has_value();
            return found == shown
                       ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << (found ? "still shown" : "not shown");
        });
    }
};

TEST_F(WarpWindowTest, SheWalksThroughTheGardenDoorIntoTheGardenAndThrowsARock) {
    const tools::RgbPicture lying = SpriteFrame("throwables/rock_lying0.png");
    const tools::RgbPicture spot = SpriteFrame("throwables/rock_spot0.png");
    const tools::RgbPicture carried = SpriteFrame("throwables/rock_carried0.png");
    ASSERT_GT(lying.width, 0);

    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";

    // Down until the crier stops her; right along that row until the bush
    // and the rock beside the square stop her, below the garden door.
    ASSERT_TRUE(WalkUntilStopped("Down")) << "the crier did not stop her";
    ASSERT_TRUE(WalkUntilStopped("Right")) << "the rock beside the square did not stop her";

    // Up through the doorway into the warp, and in the garden up its path
    // until the bushes where it meets the way across stop her: the rock at
    // the way's end then lies a little way off at the right of her feet.
    // Right along the way until that rock stops her, just beside her.
    constexpr int kCentreX = kFrameWidth / 2;
    constexpr int kCentreY = kFrameHeight / 2;
    Spot rock{};
    ASSERT_TRUE(WalkUntilItShows("Up", lying,
                                 {kCentreX + 24, kCentreY - 8, kCentreX + 48, kCentreY + 16}, rock))
        << "she did not come up the garden's path to the way across";
    ASSERT_TRUE(WalkUntilItShows("Right", lying,
                                 {kCentreX, kCentreY - 8, kCentreX + 24, kCentreY + 16}, rock))
        << "she did not walk up to the rock";

    // Space lifts it over her head; where it lay, its empty spot shows.
    const Area overHerHead = {kCentreX - 24, kCentreY - 64, kCentreX - 8, kCentreY - 40};
    Press("space");
    ASSERT_TRUE(WaitForSprite(carried, overHerHead, true)) << "she does not hold the rock up";
    EXPECT_TRUE(ShowsAt(PhotographNow(kRoundHer), spot, rock.x, rock.y))
        << "no empty spot where the rock lay";

    // Space again throws it the way she faces.
    Press("space");
    EXPECT_TRUE(WaitForSprite(carried, overHerHead, false)) << "the rock did not leave her hands";

    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
