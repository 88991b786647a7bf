// The real program in a window with items on the heroine's buttons: F7 loads
// a game saved headlessly by items_save, in which she is hurt and stands in
// the town facing the road, with throwing stars on her first button and herbs
// on her second. Space throws a star that flies the way she faces and is gone
// at the road; Ctrl eats a herb, and the status bar's HP shows 10 more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/game_window_fixture.h"
#include "tests/game/items_scene.h"
#include "tests/game/sprite_match.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;
namespace scene = items_scene;

// The status bar along the bottom of the frame.
constexpr Area kStatusBar = {0, kFrameHeight - 48, kFrameWidth, kFrameHeight};
// The view above the status bar, where a star may fly.
constexpr Area kView = {0, 0, kFrameWidth, kFrameHeight - 48};
// The upper left of the view, away from her: still once the view is.
constexpr Area kStillScenery = {0, 0, kFrameWidth / 2 - 40, kFrameHeight / 2 - 40};
// The view centres on the middle of her picture, where a star starts; the
// road in front of her ends this far left of it.
constexpr int kHerCentreX = kFrameWidth / 2;
constexpr int kHerCentreY = kFrameHeight / 2;
constexpr int kRoadEndX = kHerCentreX - (scene::kHerX + scene::kHerWidth / 2 - scene::kRoadEnd);
constexpr int kStarSide = 16;
// The rows of an item's icon that its count, written in its lower right
// corner, leaves alone.
constexpr int kIconRowsAboveCount = 24;
// Top left corners of a star flying left from her centre at her middle.
constexpr Area kInFrontOfHer = {0, kHerCentreY - kStarSide / 2 - 4, kHerCentreX - kStarSide / 2 + 1,
                                kHerCentreY - kStarSide / 2 + 5};

// The white digits of the status bar's "hp/max": the digits of each number
// from its first that is not 0, the separator one row higher between them.
tools::RgbPicture StatPicture(int value, int maximum) {
    std::vector<std::pair<tools::RgbPicture, int>> parts;  // each picture and its row
    for (char digit : std::to_string(value)) {
        parts.emplace_back(SpriteFrame(std::string("status/white") + digit + ".png"), 1);
    }
    parts.emplace_back(SpriteFrame("status/whiteslash.png"), 0);
    for (char digit : std::to_string(maximum)) {
        parts.emplace_back(SpriteFrame(std::string("status/white") + digit + ".png"), 1);
    }
    tools::RgbPicture picture;
    for (const auto& [part, row] : parts) {
        picture.width += part.width;
        picture.height = std::max(picture.height, part.height + row);
    }
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    int left = 0;
    for (const auto& [part, row] : parts) {
        for (int y = 0; y < part.height; ++y) {
            const auto* from = &part.rgb[static_cast<size_t>(y) * part.width * 3];
            auto* to = &picture.rgb[(static_cast<size_t>(y + row) * picture.width + left) * 3];
            std::copy(from, from + static_cast<size_t>(part.width) * 3, to);
        }
        left += part.width;
    }
    return picture;
}

// The picture's rows above `rows`.
tools::RgbPicture TopRows(tools::RgbPicture picture, int rows) {
    picture.height = std::min(picture.height, rows);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    return picture;
}

std::string TextOf(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ItemsWindowTest : public GameWindowTest {
  protected:
    // A copy of the sample game with the scene's save in its save folder,
    // written by items_save; her HP and maximum as saved.
    void MakeGameWithItemsSave() {
        game_dir_ = work_ / "game";
        fs::copy(VELQUIN_GAME_DIR, game_dir_, fs::copy_options::recursive);
        const fs::path out = work_ / "items_save.txt";
        ChildProcess maker(VELQUIN_ITEMS_SAVE, {}, {game_dir_.string()},
                           ChildStreams{.out = out.string(), .err = ""});
        int exitCode = -1;
        ASSERT_TRUE(maker.Wait(kPatienceMs, exitCode)) << "items_save did not end";
        ASSERT_EQ(exitCode, 0) << TextOf(out);
        ASSERT_EQ(std::sscanf(TextOf(out).c_str(), "HP %d of %d", &hp_, &maxHp_), 2) << TextOf(out);
        ASSERT_LE(hp_ + scene::kHerbHp, maxHp_);
    }

    // Waits until the status bar shows "hp/max" in white digits.
    ::testing::AssertionResult WaitForHp(int hp) {
        const tools::RgbPicture stat = StatPicture(hp, maxHp_);
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            return Find(Photograph(screen, window, kStatusBar), stat, kStatusBar)
                       ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure()
                             << "no " << hp << "/" << maxHp_ << " on the status bar";
        });
    }

    // Waits until two photographs in a row show the still scenery alike.
    ::testing::AssertionResult WaitForStillView() {
        std::vector<int> last;
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            std::vector<int> now = Photograph(screen, window, kStillScenery).rgb;
            const bool still = now == last;
            last = std::move(now);
            return still ? ::testing::AssertionSuccess()
                         : ::testing::AssertionFailure() << "the view still moves";
        });
    }

    // Where one of the star's frames shows with its top left corner in
    // `corners`, if anywhere.
    std::optional<Spot> FindStar(const RgbPicture& screen, const Geometry& window,
                                 const Area& corners) const {
        const FrameArea photo = Photograph(screen, window, kView);
        for (const tools::RgbPicture& frame : starFrames_) {
            if (std::optional<Spot> spot = Find(photo, frame, corners)) {
                return spot;
            }
        }
        return std::nullopt;
    }

    fs::path game_dir_;
    int hp_ = 0;
    int maxHp_ = 0;
    std::vector<tools::RgbPicture> starFrames_;
};

TEST_F(ItemsWindowTest, SheThrowsAStarThatIsGoneAtTheRoadAndAHerbHealsHer) {
    for (int frame = 0; frame < 4; ++frame) {
        starFrames_.push_back(
            SpriteFrame("inventory/shuriken-(bronze)_spin" + std::to_string(frame) + ".png"));
        ASSERT_EQ(starFrames_.back().width, kStarSide);
    }
    ASSERT_NO_FATAL_FAILURE(MakeGameWithItemsSave());
    ASSERT_NO_FATAL_FAILURE(StartGame(game_dir_));
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ASSERT_TRUE(WaitForHp(maxHp_)) << "a new game does not show her whole HP";

    // F7 loads the save: her HP as saved, the herb on her second button
    // beside it (its count is written over the icon's lowest rows), and the
    // view settled on her.
    Press("F7");
    ASSERT_TRUE(WaitForHp(hp_)) << "the saved game did not load";
    const tools::RgbPicture herbIcon =
        TopRows(SpriteFrame("inventory/inventory-icons_Herb0.png"), kIconRowsAboveCount);
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        return Find(Photograph(screen, window, kStatusBar), herbIcon, kStatusBar)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "no herb on the status bar";
    }));
    ASSERT_TRUE(WaitForStillView());

    // Space throws a star from her first button: it shows in front of her.
    // A throw may come and go between two photographs, so while none shows,
    // Space is pressed again now and then; she has stars to spare.
    Press("space");
    int looks = 0;
    std::vector<Spot> seen;
    ASSERT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        if (std::optional<Spot> star = FindStar(screen, window, kInFrontOfHer)) {
            seen.push_back(*star);
            return ::testing::AssertionSuccess();
        }
        if (++looks % 5 == 0) {
            Press("space");
        }
        return ::testing::AssertionFailure() << "no star in front of her";
    })) << "she threw no star";

    // It is gone, and was never seen on the road or beyond it.
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        if (std::optional<Spot> star = FindStar(screen, window, kView)) {
            seen.push_back(*star);
            return ::testing::AssertionFailure() << "a star still shows";
        }
        return ::testing::AssertionSuccess();
    })) << "the star did not go";
    for (const Spot& star : seen) {
        EXPECT_GE(star.x + kStarSide / 2, kRoadEndX)
            << "a star at " << star.x << "," << star.y << " is on the road or past it";
    }

    // Ctrl eats a herb from her second button.
    Press("Control_L");
    EXPECT_TRUE(WaitForHp(hp_ + scene::kHerbHp)) << "the herb did not heal her";

    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
