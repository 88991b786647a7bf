// The sample game's loading bar and text box border as the build writes them,
// loaded by name through a sprite cache that searches "Art", on the game's
// 16-bit display.
#include <gtest/gtest.h>

#include "program/platform/sprites/sprite_set.h"
#include "program/text/writer/text_box.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin {
namespace {

constexpr int kTile = 16;

using SamplePanelArtTest = testing::SampleArtTest;

int TransparentPixels(Surface& picture) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            count += picture.GetPixelChecked(x, y) == 0 ? 1 : 0;
        }
    }
    return count;
}

bool SameColumn(Surface& a, int ax, Surface& b, int bx) {
    for (int y = 0; y < a.height; ++y) {
        if (a.GetPixelChecked(ax, y) != b.GetPixelChecked(bx, y)) {
            return false;
        }
    }
    return true;
}

bool SameRow(Surface& a, int ay, Surface& b, int by) {
    for (int x = 0; x < a.width; ++x) {
        if (a.GetPixelChecked(x, ay) != b.GetPixelChecked(x, by)) {
            return false;
        }
    }
    return true;
}

// Loading draws the bar with colour 0 transparent, so every pixel must show.
TEST_F(SamplePanelArtTest, TheLoadBarShowsWhole) {
    Surface* bar = cache_.LoadImage("load-bar.pcx", false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, 256);
    EXPECT_EQ(bar->height, 16);
    EXPECT_EQ(TransparentPixels(*bar), 0);
}

TEST_F(SamplePanelArtTest, TheBoxBorderTilesJoinWithoutSeams) {
    SpriteSet* border = cache_.LoadSpriteSet("defaultbox.npx", false);
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->GetFrameCount(0), TextBox::kBorderFrameCount);
    Surface* tiles[TextBox::kBorderFrameCount];
    for (int frame = 0; frame < TextBox::kBorderFrameCount; ++frame) {
        tiles[frame] = border->GetFrame(0, frame);
        ASSERT_NE(tiles[frame], nullptr) << frame;
        EXPECT_EQ(tiles[frame]->width, kTile) << frame;
        EXPECT_EQ(tiles[frame]->height, kTile) << frame;
        // Each tile is centred on the box's edge, the rest of it see-through.
        const int transparent = TransparentPixels(*tiles[frame]);
        EXPECT_GT(transparent, 0) << frame;
        EXPECT_LT(transparent, kTile * kTile) << frame;
    }
    constexpr int kLast = kTile - 1;
    // Edges repeat along themselves.
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kTopEdge], 0, *tiles[TextBox::kTopEdge], kLast));
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kBottomEdge], 0, *tiles[TextBox::kBottomEdge], kLast));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kLeftEdge], 0, *tiles[TextBox::kLeftEdge], kLast));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kRightEdge], 0, *tiles[TextBox::kRightEdge], kLast));
    // Corners run into the edges next to them.
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kTopLeft], kLast, *tiles[TextBox::kTopEdge], 0));
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kTopRight], 0, *tiles[TextBox::kTopEdge], kLast));
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kBottomLeft], kLast, *tiles[TextBox::kBottomEdge], 0));
    EXPECT_TRUE(SameColumn(*tiles[TextBox::kBottomRight], 0, *tiles[TextBox::kBottomEdge], kLast));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kTopLeft], kLast, *tiles[TextBox::kLeftEdge], 0));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kBottomLeft], 0, *tiles[TextBox::kLeftEdge], kLast));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kTopRight], kLast, *tiles[TextBox::kRightEdge], 0));
    EXPECT_TRUE(SameRow(*tiles[TextBox::kBottomRight], 0, *tiles[TextBox::kRightEdge], kLast));
}

}  // namespace
}  // namespace velquin
