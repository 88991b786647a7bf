// The sample town's crier talked to in the real program, in a window: the
// heroine walks up to her and talks to her with Space. Her conversation shows
// a face, pages of a long line, a named line and a list of five answers, and
// the answers chosen change the town through the Townsfolk plug-in: one sets
// the game variable that brings the night, one calls the function that lights
// the lamps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/game_window_fixture.h"

namespace velquin::testing {
namespace {

// Colours of the sample's art: Mira's hood (sample/art/faces/mira.png), Tomas's
// beard (tomas.png), the text ("TextRed", "TextGreen", "TextBlue" of the
// variable plug-in), the answer marker and the arrows (sample/art/menu/).
constexpr int kHood[3] = {138, 42, 30};
constexpr int kBeard[3] = {216, 216, 208};
constexpr int kText[3] = {255, 248, 220};
constexpr int kMarker[3] = {255, 120, 40};
constexpr int kArrow[3] = {240, 200, 80};

// Where the text box sits in the frame (bottom, 96 high), the place of a face
// at its left, and the corner where the down arrow is drawn.
struct FrameRect {
    int left, top, right, bottom;
};
constexpr FrameRect kBox{0, kFrameHeight - 100, kFrameWidth, kFrameHeight};
constexpr FrameRect kFace{0, kFrameHeight - 100, 100, kFrameHeight};
constexpr FrameRect kDownArrowCorner{kFrameWidth - 60, kFrameHeight - 24, kFrameWidth,
                                     kFrameHeight};
// The box but the corner of the arrows: the answers and their marker.
constexpr FrameRect kAnswers{0, kFrameHeight - 100, kFrameWidth - 60, kFrameHeight};
// Around the heroine at the frame's centre: her songbird form's feathers
// (sample/art/songbird) show there.
constexpr FrameRect kAroundHer{kFrameWidth / 2 - 48, kFrameHeight / 2 - 48, kFrameWidth / 2 + 48,
                               kFrameHeight / 2 + 48};
constexpr int kFeather[3] = {70, 136, 222};
// Farther around her, above the box: where her companion, the light ball
// (sample/art/lightball), hovers.
constexpr FrameRect kNearHer{kFrameWidth / 2 - 120, kFrameHeight / 2 - 120, kFrameWidth / 2 + 120,
                             kFrameHeight - 100};
constexpr int kLightBall[3] = {170, 220, 255};
// A spot near the full end of the status bar's MP gauge, which a cast of the
// fire spell (3 of her 10 MP) leaves bare; the fireball itself flies out of
// sight too soon to be photographed on a busy machine.
constexpr int kMpGaugeX = 250;
constexpr int kMpGaugeY = 370;
// A spot of the map above the box, where a tint shows.
constexpr int kMapX = kFrameWidth / 2;
constexpr int kMapY = kFrameHeight / 4;
// The crier stands below the heroine's start (sample/maps/town.json), her
// frame in line with the heroine's. Her coat (sample/art/crier) shows at this
// spot below the heroine, who is at the frame's centre, only once the heroine
// stands close enough above her to talk to her.
constexpr int kCoat[3] = {170, 34, 44};
constexpr int kCoatSpotX = kFrameWidth / 2 + 2;
constexpr int kCoatSpotY = kFrameHeight / 2 + 40;

// A frame's pixels inside a rectangle, photographed from the screen.
struct Region {
    std::vector<unsigned char> rgb;
    int count(const int (&colour)[3]) const {
        int found = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            if (NearColour(&rgb[i], colour)) {
                ++found;
            }
        }
        return found;
    }
};

Region RegionOf(const RgbPicture& screen, const Geometry& window, const FrameRect& rect) {
    const Geometry shown{0, 0, window.width, window.height};
    Region region;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const unsigned char* pixel = FramePixel(screen, window, shown, x, y);
            region.rgb.insert(region.rgb.end(), pixel, pixel + 3);
        }
    }
    return region;
}

// Which pixels of the answers' part of the box show text or the marker: the
// map behind the box may move, these do not until the answers do.
std::vector<bool> Lettering(const RgbPicture& screen, const Geometry& window) {
    const Region answers = RegionOf(screen, window, kAnswers);
    std::vector<bool> lettering;
    for (size_t i = 0; i + 2 < answers.rgb.size(); i += 3) {
        lettering.push_back(NearColour(&answers.rgb[i], kText) ||
                            NearColour(&answers.rgb[i], kMarker));
    }
    return lettering;
}

struct Colour {
    int red, green, blue;
};

Colour MapColour(const RgbPicture& screen, const Geometry& window) {
    const unsigned char* pixel =
        FramePixel(screen, window, {0, 0, window.width, window.height}, kMapX, kMapY);
    return {pixel[0], pixel[1], pixel[2]};
}

// What the box shows in one state of the conversation: which face, whether
// there is text, the marker and the arrow.
struct BoxShows {
    bool hood = false;
    bool beard = false;
    bool text = false;
    bool marker = false;
    bool downArrow = false;
};

BoxShows WhatTheBoxShows(const RgbPicture& screen, const Geometry& window) {
    const Region face = RegionOf(screen, window, kFace);
    const Region box = RegionOf(screen, window, kBox);
    return {.hood = face.count(kHood) > 40,
            .beard = face.count(kBeard) > 40,
            .text = box.count(kText) > 40,
            .marker = box.count(kMarker) > 10,
            .downArrow = RegionOf(screen, window, kDownArrowCorner).count(kArrow) > 10};
}

::testing::AssertionResult Shows(const BoxShows& seen, const BoxShows& expected) {
    const auto mark = [](bool on) { return on ? "yes" : "no"; };
    if (seen.hood == expected.hood && seen.beard == expected.beard && seen.text == expected.text &&
        seen.marker == expected.marker && seen.downArrow == expected.downArrow) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the box shows hood " << mark(seen.hood) << ", beard " << mark(seen.beard)
           << ", text " << mark(seen.text) << ", marker " << mark(seen.marker) << ", down arrow "
           << mark(seen.downArrow);
}

class ConversationWindowTest : public GameWindowTest {
  protected:
    // Types the key, then waits until the box shows what is expected.
    ::testing::AssertionResult PressAndSee(const std::string& key, const BoxShows& expected) {
        Press(key);
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            return Shows(WhatTheBoxShows(screen, window), expected);
        });
    }

    // Types the key until the answers' part of the box changes: the marker
    // moved to the next answer, or the list scrolled to bring it into view.
    ::testing::AssertionResult PressAndSeeTheAnswersMove(const std::string& key) {
        const std::vector<bool> before = Lettering(Screenshot(), ClientGeometry());
        Press(key);
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            if (Lettering(screen, window) != before) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << "the answers did not move";
        });
    }

    // Photographs the map spot until `changed` accepts its colour.
    template <typename Check>
    ::testing::AssertionResult WaitForMapColour(Check changed) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const Colour colour = MapColour(screen, window);
            if (changed(colour)) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure()
                   << "the map shows " << colour.red << "," << colour.green << "," << colour.blue;
        });
    }

    // Holds Down until the heroine stands in front of the crier; her body
    // stops the heroine there.
    void WalkUpToTheCrier() {
        X("xdotool keydown Down");
        const ::testing::AssertionResult arrived =
            WaitForFrameColour(kCoatSpotX, kCoatSpotY, kCoat);
        X("xdotool keyup Down");
        ASSERT_TRUE(arrived) << "she did not walk up to the crier";
    }

    // From the crier's first line to the list of answers.
    void TalkUpToTheAnswers() {
        constexpr BoxShows kMira{.hood = true, .text = true};
        ASSERT_TRUE(PressAndSee("space", kMira)) << "the crier's greeting";
        const Region firstPage = RegionOf(Screenshot(), ClientGeometry(), kBox);
        // The greeting is too long for one page: the next shows other words.
        Press("space");
        EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            const BoxShows seen = WhatTheBoxShows(screen, window);
            if (!Shows(seen, kMira)) {
                return Shows(seen, kMira);
            }
            if (RegionOf(screen, window, kBox).rgb == firstPage.rgb) {
                return ::testing::AssertionFailure() << "still the first page";
            }
            return ::testing::AssertionSuccess();
        })) << "the greeting's second page";
        ASSERT_TRUE(PressAndSee("space", {.text = true})) << "the watchman's named line";
        ASSERT_TRUE(PressAndSee("space", {.beard = true, .text = true})) << "Tomas's line";
        ASSERT_TRUE(PressAndSee("space", {.text = true, .marker = true, .downArrow = true}))
            << "eight answers, three shown, with the down arrow";
    }

    // Moves the marker down `rows` answers and takes that answer.
    void Choose(int rows) {
        for (int row = 0; row < rows; ++row) {
            ASSERT_TRUE(PressAndSeeTheAnswersMove("Down")) << "row " << row + 1;
        }
        ASSERT_TRUE(PressAndSee("space", {.text = true})) << "the answer, said by the party";
    }
};

TEST_F(ConversationWindowTest, TheCriersAnswersBringTheNightAndLightTheLamps) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheCrier());
    const Colour day = MapColour(Screenshot(), ClientGeometry());

    // "Let night fall." sets the variable "TimeOfDay"; the crier, stepping
    // under the conversation, turns it into a blue tint at once.
    ASSERT_NO_FATAL_FAILURE(TalkUpToTheAnswers());
    ASSERT_NO_FATAL_FAILURE(Choose(2));
    EXPECT_TRUE(WaitForMapColour([&](const Colour& now) {
        return now.green <= day.green - 30 && now.blue >= day.blue + 10;
    })) << "night did not fall";
    ASSERT_TRUE(PressAndSee("space", {.hood = true, .text = true})) << "Mira's last words";
    ASSERT_TRUE(PressAndSee("space", {})) << "the conversation did not end";
    const Colour night = MapColour(Screenshot(), ClientGeometry());

    // "Light the lamps, please." calls the plug-in's function itself.
    ASSERT_NO_FATAL_FAILURE(TalkUpToTheAnswers());
    ASSERT_NO_FATAL_FAILURE(Choose(1));
    EXPECT_TRUE(WaitForMapColour([&](const Colour& now) {
        return now.red >= night.red + 30 && now.blue <= night.blue - 30;
    })) << "the lamps were not lit";
    ASSERT_TRUE(PressAndSee("space", {.beard = true, .text = true})) << "Tomas's answer";
    ASSERT_TRUE(PressAndSee("space", {})) << "the conversation did not end";

    ExpectEndsWhenAskedTo();
}

// "I wish I could fly." calls the plug-in's gift: the heroine becomes the
// songbird, drawn at her place in the heroine's stead.
TEST_F(ConversationWindowTest, TheCriersGiftTurnsTheHeroineIntoASongbird) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheCrier());
    ASSERT_EQ(RegionOf(Screenshot(), ClientGeometry(), kAroundHer).count(kFeather), 0)
        << "feathers before the gift";

    ASSERT_NO_FATAL_FAILURE(TalkUpToTheAnswers());
    ASSERT_NO_FATAL_FAILURE(Choose(4));
    ASSERT_TRUE(PressAndSee("space", {.hood = true, .text = true})) << "Mira's answer";
    ASSERT_TRUE(PressAndSee("space", {})) << "the conversation did not end";
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        const Region around = RegionOf(screen, window, kAroundHer);
        if (around.count(kFeather) > 20 && around.count(kTunic) == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << around.count(kFeather) << " feather pixels, "
                                             << around.count(kTunic) << " of her tunic";
    })) << "no songbird in her place";

    ExpectEndsWhenAskedTo();
}

// "It is lonely on the road." brings her the light ball, which hovers by her;
// "Teach me some magic." puts the fire spell on her second button, and Ctrl
// casts it for some of her MP.
TEST_F(ConversationWindowTest, TheCriersGiftsBringACompanionAndTheFireSpell) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheCrier());
    ASSERT_EQ(RegionOf(Screenshot(), ClientGeometry(), kNearHer).count(kLightBall), 0)
        << "a light ball before the gift";

    ASSERT_NO_FATAL_FAILURE(TalkUpToTheAnswers());
    ASSERT_NO_FATAL_FAILURE(Choose(5));
    ASSERT_TRUE(PressAndSee("space", {.hood = true, .text = true})) << "Mira's answer";
    ASSERT_TRUE(PressAndSee("space", {})) << "the conversation did not end";
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        if (RegionOf(screen, window, kNearHer).count(kLightBall) > 6) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no light ball near her";
    })) << "the companion did not come";

    ASSERT_NO_FATAL_FAILURE(TalkUpToTheAnswers());
    ASSERT_NO_FATAL_FAILURE(Choose(6));
    ASSERT_TRUE(PressAndSee("space", {.beard = true, .text = true})) << "Tomas's answer";
    ASSERT_TRUE(PressAndSee("space", {})) << "the conversation did not end";
    const FrameRect gaugeSpot{kMpGaugeX, kMpGaugeY, kMpGaugeX + 1, kMpGaugeY + 1};
    const Region fullGauge = RegionOf(Screenshot(), ClientGeometry(), gaugeSpot);
    const int gauge[3] = {fullGauge.rgb[0], fullGauge.rgb[1], fullGauge.rgb[2]};
    Press("ctrl");
    EXPECT_TRUE(WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
        if (RegionOf(screen, window, gaugeSpot).count(gauge) == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "her MP gauge is still full";
    })) << "Ctrl cast no spell";

    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
