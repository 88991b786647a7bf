// Text boxes on a memory display: the layout of each placement with and
// without a border set, the fill of each style and the border tiles read back
// from the back buffer's pixels, and the settings read at every draw.
#include "program/text/writer/text_box.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/program/text/text_box_fixture.h"

namespace velquin::testing {
namespace {

// Gives the four edges one comparison, so a failed layout shows the whole rectangle at once. The
// defaulted operator compares member by member.
struct Rect {
    int32_t left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rect;
// otherwise a failure would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(" << rect.left << ", " << rect.top << ") - (" << rect.right << ", "
               << rect.bottom << ")";
}

Rect RectOf(const TextBox& box) {
    return {box.left, box.top, box.right, box.bottom};
}

// The fill colour of the settings.
constexpr std::array<uint8_t, 3> kSettingsRgb = {200, 100, 60};

// Starts every test with a fill colour, style 0 and no border setting, so Box() gives a bare box
// until a test names a border.
class TextBoxTest : public TextBoxFixture {
  protected:
    void SetUp() override {
        TextBoxFixture::SetUp();
        Settings().SetInt("TextBoxRed", kSettingsRgb[0]);
        Settings().SetInt("TextBoxGreen", kSettingsRgb[1]);
        Settings().SetInt("TextBoxBlue", kSettingsRgb[2]);
        Settings().SetInt("TextBoxStyle", 0);
    }

    std::unique_ptr<TextBox> Box() { return std::make_unique<TextBox>(&display_); }
    // The setting stays in place afterwards, so a later Box() has the border too. A test that
    // needs both kinds has to build the bare one first.
    std::unique_ptr<TextBox> BorderedBox() {
        Settings().SetString("TextBoxBorder", kBorderSet);
        auto box = Box();
        EXPECT_NE(box->Border(), nullptr);
        return box;
    }
    // Draws the box with that style on a black screen.
    void DrawOnBlack(TextBox& box, int32_t style) {
        Screen().Clear(0);
        // The style is set on the box itself, which takes precedence over the "TextBoxStyle"
        // setting.
        box.style = style;
        box.Draw();
    }
    uint32_t TileColour(int frame) { return Colour(kBorderTiles[frame].rgb); }
};

TEST_F(TextBoxTest, ANewBoxSitsAtTheBottomAcrossTheBackBufferWithTheSettingsStyleAndColour) {
    auto box = Box();
    EXPECT_EQ(box->placement, TextBox::kBottom);
    EXPECT_EQ(box->requestedWidth, 512);
    EXPECT_EQ(box->requestedHeight, 96);
    // A negative style or colour component means that the setting is read at each draw, so the box
    // itself holds no copy of it.
    EXPECT_EQ(box->style, -1);
    EXPECT_EQ(box->red, -1);
    EXPECT_EQ(box->green, -1);
    EXPECT_EQ(box->blue, -1);
    EXPECT_EQ(box->Border(), nullptr) << "no \"TextBoxBorder\" setting";
    EXPECT_EQ(box->GetDisplay(), &display_);
}

struct PlacementCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    int32_t placement;
    Rect expected;
};

// The 480 are 15 steps of 32, the most that fit into 512 less 11 on each side; centred, they start
// at (512 - 480) / 2 = 16. For 640 it is 19 steps, 608. The bottom edge lies 11 above the screen's
// end, 384 - 11 = 373, and the odd height rounds down: (385 - 96) / 2 = 144.
TEST_F(TextBoxTest, WithoutBorderTheDefaultSizeSnapsTo32PixelStepsInsideTheMargins) {
    const std::vector<PlacementCase> cases = {
        {"bottom of 512", 512, 384, TextBox::kBottom, {16, 277, 496, 373}},
        {"bottom of 640", 640, 480, TextBox::kBottom, {16, 373, 624, 469}},
        {"top", 512, 384, TextBox::kTop, {16, 11, 496, 107}},
        {"centre", 512, 384, TextBox::kCentre, {16, 144, 496, 240}},
        {"centre of an odd height", 512, 385, TextBox::kCentre, {16, 144, 496, 240}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the box is built, because a new box takes its requested width
        // from the back buffer as it is then.
        ASSERT_TRUE(display_.SetMode(c.screenWidth, c.screenHeight, 16, false));
        auto box = Box();
        box->placement = c.placement;
        box->Layout();
        EXPECT_EQ(RectOf(*box), c.expected);
    }
}

// Centred, the 484 start at (512 - 484) / 2 = 14. The bottom edge stays at 373 as without a
// border, so the smaller height moves the top: 373 - 88 = 285.
TEST_F(TextBoxTest, WithABorderTheSizeSnapsToTheCornersAndWholeEdgeTiles) {
    auto box = BorderedBox();
    box->Layout();
    // 16 + 12 * ((512 - 22 - 16) / 12) = 484 wide; 16 + 24 * ((96 - 16) / 24) = 88 high.
    EXPECT_EQ(RectOf(*box), (Rect{14, 285, 498, 373}));
}

TEST_F(TextBoxTest, AnExplicitRectKeepsTheFirstCornerAndTakesOnlyTheSizeAsAbsolute) {
    auto bare = Box();
    // The second corner lies left of and above the first: 40 - 100 = -60 and 10 - 50 = -40, kept
    // as 60 and 40. The box then grows right and down from (100, 50), and both sizes are raised to
    // the smallest bare box, 64.
    bare->SetRect(100, 50, 40, 10);
    EXPECT_EQ(bare->placement, TextBox::kExplicit);
    EXPECT_EQ(bare->requestedWidth, 60);
    EXPECT_EQ(bare->requestedHeight, 40);
    EXPECT_EQ(RectOf(*bare), (Rect{100, 50, 164, 114}));

    auto bordered = BorderedBox();
    bordered->SetRect(100, 50, 40, 10);
    // 16 + 12 * ((60 - 16) / 12) = 52; 16 + 24 * ((40 - 16) / 24) = 40.
    EXPECT_EQ(RectOf(*bordered), (Rect{100, 50, 152, 90}));
}

struct SnapCase {
    int32_t requested;
    int32_t expectedWidth;
    int32_t expectedHeight;
};

// For 10 the room is 10 - 16 = -6, and -6 / 12 is 0 in C++, which leaves the 16 of the corners.
// Rounding down would give -1 tile and a width of 4. For 28 one tile fits across, 12 / 12, but
// none down, 12 / 24.
TEST_F(TextBoxTest, LessThanOneTileOfRoomGivesTheCornersOnlyAsTheCountTruncatesTowardZero) {
    // Explicit placement: no margin. Corners are 16 each way, tiles 12 by 24.
    const std::vector<SnapCase> bordered = {
        {27, 16, 16},  // 11 beyond the corners: less than one tile
        {10, 16, 16},  // a slightly negative remainder
        {28, 28, 16},
        {40, 40, 40},
    };
    // Built before the bordered box, whose helper sets the border for every box made after it.
    auto plain = Box();
    auto box = BorderedBox();
    for (const SnapCase& c : bordered) {
        SCOPED_TRACE(c.requested);
        box->SetRect(0, 0, c.requested, c.requested);
        EXPECT_EQ(box->right - box->left, c.expectedWidth);
        EXPECT_EQ(box->bottom - box->top, c.expectedHeight);
    }
    // A bare box never goes below two steps of 32, so 40 and 63 both become 64. Above that it
    // rounds down: 127 holds three whole steps, 96.
    const std::vector<SnapCase> bare = {{63, 64, 64}, {40, 64, 64}, {96, 96, 96}, {127, 96, 96}};
    for (const SnapCase& c : bare) {
        SCOPED_TRACE(c.requested);
        plain->SetRect(0, 0, c.requested, c.requested);
        EXPECT_EQ(plain->right - plain->left, c.expectedWidth);
        EXPECT_EQ(plain->bottom - plain->top, c.expectedHeight);
    }
}

TEST_F(TextBoxTest, AnUnknownPlacementCentresAcrossButLeavesTopAndBottom) {
    auto box = Box();
    // Matches none of the known placements. The width is still snapped and centred, while the 5
    // and 9 set here come through Layout unchanged.
    box->placement = 7;
    box->top = 5;
    box->bottom = 9;
    box->Layout();
    EXPECT_EQ(RectOf(*box), (Rect{16, 5, 496, 9}));
}

// The last filled column and row mean nothing when the style does not fill, so those cases give 0
// and the test skips them.
struct StyleCase {
    int32_t style;
    bool filled;
    // The last column and row that the fill covers.
    int lastColumn;
    int lastRow;
};

// The solid fill stops before right and bottom, so a box from 100 to 164 ends at column 163.
// Styles 1 to 3 include them and end at 164. Whoever changes one fill must not assume that the
// other has the same bounds.
TEST_F(TextBoxTest, TheTranslucentFillsCoverOneMoreColumnAndRowThanTheSolidOne) {
    const std::vector<StyleCase> cases = {
        {0, true, 163, 113}, {1, true, 164, 114}, {2, true, 164, 114},
        {3, true, 164, 114}, {4, false, 0, 0},    {5, false, 0, 0},
    };
    auto box = Box();
    // The size is exactly 64 by 64, so the snapping leaves the rectangle as given.
    box->SetRect(100, 50, 164, 114);
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        DrawOnBlack(*box, c.style);
        // Left and top are the same for every style: nothing is painted one pixel before them, and
        // a filling style starts right at (100, 50).
        EXPECT_EQ(Pixel(99, 60), 0u);
        EXPECT_EQ(Pixel(120, 49), 0u);
        EXPECT_EQ(Pixel(100, 50) != 0, c.filled);
        if (c.filled) {
            EXPECT_NE(Pixel(c.lastColumn, 60), 0u);
            EXPECT_EQ(Pixel(c.lastColumn + 1, 60), 0u);
            EXPECT_NE(Pixel(120, c.lastRow), 0u);
            EXPECT_EQ(Pixel(120, c.lastRow + 1), 0u);
        }
    }
}

TEST_F(TextBoxTest, TheSolidFillIsTheSettingsColourAndTheTranslucentOneHalvesWhatIsBelow) {
    auto box = Box();
    box->SetRect(100, 50, 164, 114);
    DrawOnBlack(*box, 0);
    EXPECT_EQ(Pixel(120, 60), Colour(kSettingsRgb));
    const uint32_t white = Screen().RgbToPixel(255, 255, 255);
    Screen().Clear(white);
    box->style = 1;
    box->Draw();
    // The expected value comes from the same half fill on a small surface of the same depth, so
    // the test does not depend on how halving rounds in a 16-bit pixel.
    auto expected = std::unique_ptr<Surface>(CreateMemorySurface(2, 2, 16));
    expected->Clear(white);
    expected->FillRectHalf(0, 0, 1, 1, Colour(kSettingsRgb));
    EXPECT_EQ(Pixel(120, 60), expected->GetPixelChecked(0, 0));
}

TEST_F(TextBoxTest, SettingsChangesReachBoxesWithNegativeOverridesAtTheNextDraw) {
    auto fromSettings = Box();
    fromSettings->SetRect(10, 10, 74, 74);
    // All four overrides are zero or more, so none of the later changes to the settings may show
    // in this box.
    auto ownColour = Box();
    ownColour->SetRect(100, 10, 164, 74);
    ownColour->red = 10;
    ownColour->green = 20;
    ownColour->blue = 30;
    ownColour->style = 0;
    Screen().Clear(0);
    fromSettings->Draw();
    ownColour->Draw();
    EXPECT_EQ(Pixel(20, 20), Colour(kSettingsRgb));
    EXPECT_EQ(Pixel(120, 20), Colour({10, 20, 30}));

    Settings().SetInt("TextBoxRed", 0);
    Settings().SetInt("TextBoxGreen", 255);
    Settings().SetInt("TextBoxBlue", 0);
    Screen().Clear(0);
    fromSettings->Draw();
    ownColour->Draw();
    EXPECT_EQ(Pixel(20, 20), Colour({0, 255, 0}));
    EXPECT_EQ(Pixel(120, 20), Colour({10, 20, 30}));

    Settings().SetInt("TextBoxStyle", 4);
    Screen().Clear(0);
    fromSettings->Draw();
    ownColour->Draw();
    EXPECT_EQ(Pixel(20, 20), 0u) << "style 4 fills nothing";
    EXPECT_EQ(Pixel(120, 20), Colour({10, 20, 30})) << "its own style 0";
}

// The border is chosen when a box is built, unlike colour and style, which are read at every draw.
// The widths tell the two kinds apart without drawing: 484 snapped to tiles, 480 snapped to 32.
TEST_F(TextBoxTest, ABorderSettingChangeReachesOnlyBoxesBuiltAfterIt) {
    auto before = BorderedBox();
    Settings().SetString("TextBoxBorder", "none");
    auto after = Box();
    EXPECT_NE(before->Border(), nullptr);
    EXPECT_EQ(after->Border(), nullptr);
    before->Layout();
    after->Layout();
    EXPECT_EQ(before->right - before->left, 484);
    EXPECT_EQ(after->right - after->left, 480);

    Settings().SetString("TextBoxBorder", kBorderSet);
    EXPECT_EQ(after->Border(), nullptr);
    EXPECT_NE(Box()->Border(), nullptr);
}

TEST_F(TextBoxTest, BorderSetsThatCannotFrameABoxLeaveItBareWithTheSameSnapping) {
    // Seven frames instead of the eight that a frame needs: the set loads, but the last edge is
    // missing.
    WriteSet("Art/short.npx", {kBorderTiles.begin(), kBorderTiles.begin() + 7});
    for (const char* name : {"missing.npx", "short.npx", "Art\\box.npx", "../box.npx", ""}) {
        SCOPED_TRACE(name);
        Settings().SetString("TextBoxBorder", name);
        auto box = Box();
        EXPECT_EQ(box->Border(), nullptr);
        box->Layout();
        EXPECT_EQ(RectOf(*box), (Rect{16, 277, 496, 373}));
    }
    // Takes a use of its own just to look inside the cache. It has to be released again, or the
    // fixture's final count would not be 0.
    SpriteCache* cache = AcquireSpriteCache(&display_);
    EXPECT_EQ(cache->EntryCount(), 0u) << "the short set was given back";
    ReleaseSpriteCache();
}

TEST_F(TextBoxTest, TheBorderTilesAreCentredOnTheCornersAndStepAlongTheSides) {
    auto box = BorderedBox();
    // Style 1 draws the tiles at full colour, so they can be compared exactly. Its fill reaches up
    // to and including right and bottom, and the probes all lie outside that area, where only
    // tiles can have painted.
    DrawOnBlack(*box, 1);
    const int l = box->left;
    const int t = box->top;
    const int r = box->right;
    const int b = box->bottom;
    ASSERT_EQ(RectOf(*box), (Rect{14, 285, 498, 373}));
    struct Probe {
        const char* name;
        int x, y;
        int frame;  // -1: nothing drawn there
    };
    // The last edges are probed at step 39 across, (484 - 16) / 12, and at step 3 down, (88 - 16)
    // / 24. Counted from step 0 that makes 40 and 4 tiles, one more on a side than its snapped
    // size counts.
    const std::vector<Probe> probes = {
        {"top-left corner", l - 5, t - 5, 0},      {"top-right corner", r + 2, t - 5, 1},
        {"bottom-right corner", r + 2, b + 2, 2},  {"bottom-left corner", l - 5, b + 2, 3},
        {"first top edge", l + 10, t - 2, 4},      {"last top edge", l + 10 + 39 * 12, t - 2, 4},
        {"past the top edges", r + 3, t - 2, -1},  {"first bottom edge", l + 10, b + 1, 6},
        {"first left edge", l - 2, t + 10, 7},     {"last left edge", l - 2, t + 10 + 3 * 24, 7},
        {"past the left edges", l - 2, b + 7, -1}, {"first right edge", r + 1, t + 10, 5},
        {"outside every tile", l - 6, t + 10, -1},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(Pixel(probe.x, probe.y), probe.frame < 0 ? 0u : TileColour(probe.frame));
    }
}

TEST_F(TextBoxTest, TheBlendingStylesDrawTheTilesHalfBlended) {
    auto box = BorderedBox();
    auto black = std::unique_ptr<Surface>(CreateMemorySurface(16, 16, 16));
    for (int32_t style : {1, 2, 3}) {
        SCOPED_TRACE(style);
        DrawOnBlack(*box, style);
        black->Clear(0);
        // Draws the same corner frame half blended on black, which gives the reference without
        // repeating the blending arithmetic.
        box->Border()->GetFrame(0, 0)->DrawHalf(black.get(), 0, 0, false);
        const uint32_t half = black->GetPixelChecked(0, 0);
        // Without a difference between half and full colour the comparison below would prove
        // nothing.
        ASSERT_NE(half, TileColour(0));
        // The corner tile is 10 by 10 and centred on the box's corner, so its first pixel lies 5
        // left and 5 up.
        EXPECT_EQ(Pixel(box->left - 5, box->top - 5), style == 1 ? TileColour(0) : half);
    }
}

TEST_F(TextBoxTest, ABoxFarWiderThanTheScreenIsFramedAcrossItAndExtremeSizesStayInRange) {
    auto box = BorderedBox();
    // The width of 2000000000 still fits into 32 bits. Only 512 columns of it are on screen, and
    // the probes at both ends and in the middle must all find a top edge tile.
    box->SetRect(-1000000000, 100, 1000000000, 140);
    DrawOnBlack(*box, 1);
    for (int x : {0, 255, 511}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(x, 98), TileColour(4));
    }
    // The true distance is 4294967285, more than an int32_t holds, so the requested size stops at
    // INT_MAX. Adding it to the left edge would overflow again, so right and bottom stop there as
    // well.
    box->SetRect(INT_MAX - 10, INT_MAX - 10, INT_MIN, INT_MIN);
    EXPECT_EQ(box->requestedWidth, INT_MAX);
    EXPECT_EQ(box->requestedHeight, INT_MAX);
    DrawOnBlack(*box, 1);
    EXPECT_EQ(RectOf(*box), (Rect{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}));
}

TEST_F(TextBoxTest, ABoxTurnedInsideOutDrawsNothing) {
    auto box = BorderedBox();
    box->placement = TextBox::kExplicit;
    box->left = 100;
    box->top = 100;
    // Set directly, since SetRect would store 200. Layout gives 16 + 12 * (-216 / 12) = -200, so
    // right ends at 100 - 200 = -100, left of the left edge.
    box->requestedWidth = -200;
    DrawOnBlack(*box, 1);
    ASSERT_LT(box->right, box->left);
    for (int x = 0; x < 512; x += 7) {
        EXPECT_EQ(Pixel(x, 110), 0u) << x;
    }
}

TEST_F(TextBoxTest, EachBoxHoldsOneUseOfItsBorderAndOfTheCacheUntilDeleted) {
    auto first = BorderedBox();
    // Box() gets a border here because the call above left the setting in place.
    auto second = Box();
    EXPECT_EQ(first->Border(), second->Border()) << "one shared set";
    EXPECT_EQ(SpriteCacheUseCount(), 2);
    SpriteCache* cache = AcquireSpriteCache(&display_);
    EXPECT_EQ(cache->UseCountOf(kBorderSet), 2);
    second.reset();
    EXPECT_EQ(cache->UseCountOf(kBorderSet), 1);
    first.reset();
    EXPECT_EQ(cache->UseCountOf(kBorderSet), 0);
    // The remaining use is the one taken by this test to look at the counts.
    EXPECT_EQ(SpriteCacheUseCount(), 1);
    ReleaseSpriteCache();
}

TEST_F(TextBoxTest, WithoutADisplayABoxAsksForNothingAndDrawsNothing) {
    Settings().SetString("TextBoxBorder", kBorderSet);
    TextBox box(nullptr);
    EXPECT_EQ(box.requestedWidth, 0);
    EXPECT_EQ(box.Border(), nullptr);
    // Without a display the border setting is not followed up, so not even the cache is acquired.
    EXPECT_EQ(SpriteCacheUseCount(), 0);
    Screen().Clear(0);
    box.SetRect(0, 0, 64, 64);
    box.Draw();
    // Layout works without a display when the rectangle is explicit; only the drawing is skipped.
    EXPECT_EQ(RectOf(box), (Rect{0, 0, 64, 64}));
    EXPECT_EQ(Pixel(10, 10), 0u);
}

}  // namespace
}  // namespace velquin::testing
