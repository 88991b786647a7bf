// The real program in a window: a new game puts the heroine on the sample
// town, the arrow keys walk her (the view follows her over the town), the
// auto-save keys bring her back to where the game was saved, and Space makes
// her strike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/game_window_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// A part of the view away from the heroine, the notices at the top and the
// status bar: the town's trees and meadow, which scroll by as she walks.
struct Area {
    int left, top, right, bottom;
};
constexpr Area kScenery = {16, 64, 200, 160};
// The sample town's bush at her left as she starts, and the gold chest behind
// it, as a strike and a talk change them (sample/art/doors, sample/art/loot):
// a leaf green of the standing bush, the lid's light wood of the closed chest
// and a darker wood that the open chest shows too. The view keeps her at its
// centre, so their places are taken from hers.
constexpr int kBushLeaf[3] = {72, 160, 60};
constexpr int kClosedLid[3] = {196, 140, 84};
constexpr int kChestWood[3] = {118, 74, 38};
constexpr Area kAtHerLeft = {kFrameWidth / 2 - 72, kFrameHeight / 2 - 24, kFrameWidth / 2 - 18,
                             kFrameHeight / 2 + 44};

// The heroine at the view's centre with room for a blow of hers either side.
constexpr Area kHerPlace = {kFrameWidth / 2 - 40, kFrameHeight / 2 - 42, kFrameWidth / 2 + 40,
                            kFrameHeight / 2 + 40};

// The frame pixels of the area as a screenshot shows them, every `spacing`
// pixels.
std::vector<int> PixelsOf(const RgbPicture& screen, const Geometry& window, const Area& area,
                          int spacing) {
    const Geometry shown{0, 0, window.width, window.height};
    std::vector<int> pixels;
    for (int y = area.top; y < area.bottom; y += spacing) {
        for (int x = area.left; x < area.right; x += spacing) {
            const unsigned char* pixel = FramePixel(screen, window, shown, x, y);
            pixels.insert(pixels.end(), {pixel[0], pixel[1], pixel[2]});
        }
    }
    return pixels;
}

std::vector<int> SceneryOf(const RgbPicture& screen, const Geometry& window) {
    return PixelsOf(screen, window, kScenery, 2);
}

// The mean difference of two sceneries, per colour channel.
double Difference(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size() || a.empty()) {
        return 255;
    }
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / static_cast<double>(a.size());
}

// Whether her tunic shows near the view's centre: the frames of her walk
// move her body by a pixel or two.
bool ShowsHerTunicAtTheCentre(const RgbPicture& screen, const Geometry& window) {
    const Geometry shown{0, 0, window.width, window.height};
    constexpr int kReach = 6;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const unsigned char* pixel =
                FramePixel(screen, window, shown, kFrameWidth / 2 + dx, kFrameHeight / 2 + dy);
            if (NearColour(pixel, kTunic)) {
                return true;
            }
        }
    }
    return false;
}

// Whether two pictures of her place show one pose: her poses differ in a few
// of its pixels only, so those are counted, and each must stay near.
bool SamePose(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > kTolerance) {
            return false;
        }
    }
    return true;
}

int CountOf(const std::vector<int>& pixels, const int (&colour)[3]) {
    int count = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const unsigned char pixel[3] = {static_cast<unsigned char>(pixels[i]),
                                        static_cast<unsigned char>(pixels[i + 1]),
                                        static_cast<unsigned char>(pixels[i + 2])};
        if (NearColour(pixel, colour)) {
            ++count;
        }
    }
    return count;
}

bool LikeOneOf(const std::vector<int>& picture, const std::vector<std::vector<int>>& pictures) {
    for (const std::vector<int>& other : pictures) {
        if (SamePose(picture, other)) {
            return true;
        }
    }
    return false;
}

class HeroineWindowTest : public GameWindowTest {
  protected:
    // A copy of the sample game, so that its save folder is the test's own.
    fs::path OwnGame() {
        const fs::path game = work_ / "game";
        fs::copy(VELQUIN_GAME_DIR, game, fs::copy_options::recursive);
        return game;
    }

    // Waits until the heroine is in the middle of the view and the scenery is
    // like `expected` (or unlike it); answers the scenery then.
    ::testing::AssertionResult WaitForScenery(const std::vector<int>& expected, bool alike,
                                              std::vector<int>* seen = nullptr) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            if (!ShowsHerTunicAtTheCentre(screen, window)) {
                return ::testing::AssertionFailure() << "no heroine in the middle of the view";
            }
            const std::vector<int> scenery = SceneryOf(screen, window);
            if (seen != nullptr) {
                *seen = scenery;
            }
            const double difference = Difference(scenery, expected);
            if ((difference < 2) != alike) {
                return ::testing::AssertionFailure()
                       << "the scenery differs by " << difference << " a channel";
            }
            return ::testing::AssertionSuccess();
        });
    }

    // The pixels of the colour in the area, as the screen shows it now.
    int CountAt(const Area& area, const int (&colour)[3]) {
        const std::vector<int> pixels = PixelsOf(Screenshot(), ClientGeometry(), area, 1);
        return CountOf(pixels, colour);
    }

    // Waits until the area's pixels of the colour are counted as `accepts`
    // takes them.
    template <typename Accept>
    ::testing::AssertionResult WaitForCount(const Area& area, const int (&colour)[3],
                                            Accept accepts) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const int count = CountOf(PixelsOf(screen, window, area, 1), colour);
            return accepts(count) ? ::testing::AssertionSuccess()
                                  : ::testing::AssertionFailure() << count << " such pixels";
        });
    }

    // Waits until her place shows a picture that `accepts` takes, while she
    // is in the middle of the view.
    template <typename Accept>
    ::testing::AssertionResult WaitAtHerPlace(Accept accepts) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const Geometry shown{0, 0, window.width, window.height};
            if (!NearColour(FramePixel(screen, window, shown, kFrameWidth / 2, kFrameHeight / 2),
                            kTunic)) {
                return ::testing::AssertionFailure() << "no heroine in the middle of the view";
            }
            return accepts(PixelsOf(screen, window, kHerPlace, 1));
        });
    }
};

TEST_F(HeroineWindowTest, TheArrowKeysWalkHerAndTheAutoSaveKeysBringHerBack) {
    const fs::path game = OwnGame();
    ASSERT_NO_FATAL_FAILURE(StartGame(game));
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    std::vector<int> start;
    ASSERT_TRUE(WaitForScenery({}, false, &start)) << "no heroine in the view";

    // F6 saves the game as "AutoSave".
    Press("F6");
    const fs::path save = game / "save" / "AutoSave.sav";
    ASSERT_TRUE(WaitForScreen([&](const RgbPicture&, const Geometry&) {
        return fs::exists(save) && fs::file_size(save) > 0
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "no " << save;
    }));

    // Right held: she walks east, and the view goes with her.
    X("xdotool keydown Right");
    const ::testing::AssertionResult walked = WaitForScenery(start, false);
    X("xdotool keyup Right");
    ASSERT_TRUE(walked) << "she did not walk";

    // F7 loads "AutoSave": she and the view are back where the game was saved.
    Press("F7");
    EXPECT_TRUE(WaitForScenery(start, true)) << "she is not back at the saved spot";

    ExpectEndsWhenAskedTo();
}

TEST_F(HeroineWindowTest, SpaceWithNobodyInFrontMakesHerStrikeAndStandAgain) {
    // The town crier stands below her, out of reach of her blow and outside
    // her place.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";

    // Her standing pictures: the stand animation shows two, each for many
    // frames; a picture seen once only (the fade in ending) is not one.
    std::vector<std::vector<int>> seenOnce;
    std::vector<std::vector<int>> standing;
    ASSERT_TRUE(WaitAtHerPlace([&](const std::vector<int>& place) {
        if (!LikeOneOf(place, standing)) {
            (LikeOneOf(place, seenOnce) ? standing : seenOnce).push_back(place);
        }
        return standing.size() >= 2
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << standing.size() << " standing pictures seen";
    }));

    // Space strikes the air in front of her; the blow is short, so while her
    // place shows her standing, Space is pressed again.
    Press("space");
    EXPECT_TRUE(WaitAtHerPlace([&](const std::vector<int>& place) {
        if (!LikeOneOf(place, standing)) {
            return ::testing::AssertionSuccess();
        }
        Press("space");
        return ::testing::AssertionFailure() << "she stands";
    })) << "she did not strike";

    // The blow over, she stands again.
    EXPECT_TRUE(WaitAtHerPlace([&](const std::vector<int>& place) {
        return LikeOneOf(place, standing) ? ::testing::AssertionSuccess()
                                          : ::testing::AssertionFailure() << "she does not stand";
    }));

    ExpectEndsWhenAskedTo();
}

// The bush at her left falls to her strike; behind it the gold chest opens
// when she walks up to it and talks.
TEST_F(HeroineWindowTest, SheCutsTheBushAtHerLeftAndOpensTheChestBehindIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ASSERT_TRUE(WaitForCount(kAtHerLeft, kBushLeaf, [](int count) { return count > 40; }))
        << "no bush at her left";

    // Left turns her to the bush, which stands in her way; Space strikes it.
    Press("Left");
    Press("space");
    EXPECT_TRUE(WaitForCount(kAtHerLeft, kBushLeaf, [](int count) { return count == 0; }))
        << "the bush still stands";

    // Left held: she walks on where the bush stood until the chest stops her.
    X("xdotool keydown Left");
    int last = -1;
    const ::testing::AssertionResult atTheChest =
        WaitForCount(kAtHerLeft, kClosedLid, [&](int count) {
            const bool still = count > 40 && count == last;
            last = count;
            return still;
        });
    X("xdotool keyup Left");
    ASSERT_TRUE(atTheChest) << "she did not walk up to the chest";

    Press("space");
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        const std::vector<int> left = PixelsOf(screen, window, kAtHerLeft, 1);
        if (CountOf(left, kClosedLid) == 0 && CountOf(left, kChestWood) > 20) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << CountOf(left, kClosedLid) << " pixels of the lid";
    })) << "the chest did not open";

    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
