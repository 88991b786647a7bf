// The town crier's sprite set as the build writes it into the game folder,
// loaded by name through a sprite cache that searches "Art", as her
// animation loads it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr const char* kCrier = "crier.npx";
constexpr int kFacings = 4;
constexpr int kIdleFrames = 2;
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 64;
// Her coat's colour (sample/art/crier/draw_crier.py), which the game's window
// tests look for below the heroine.
constexpr std::array<int, 3> kCoat = {170, 34, 44};
constexpr int kTolerance = 8;

using CrierArtTest = SampleArtTest;

std::vector<uint32_t> PixelsOf(Surface& picture) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            pixels.push_back(picture.GetPixelChecked(x, y));
        }
    }
    return pixels;
}

bool IsCoat(Surface& picture, int x, int y) {
    const uint32_t pixel = picture.GetPixelChecked(x, y);
    uint8_t rgb[3] = {};
    picture.PixelToRgb(pixel, rgb[0], rgb[1], rgb[2]);
    for (size_t c = 0; c < kCoat.size(); ++c) {
        if (pixel == 0 || std::abs(rgb[c] - kCoat[c]) > kTolerance) {
            return false;
        }
    }
    return true;
}

// The lowest row of the picture that holds a pixel.
int LowestDrawnRow(Surface& picture) {
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.GetPixelChecked(x, y) != 0) {
                return y;
            }
        }
    }
    return -1;
}

// A sequence per facing (down, right, up, left), each of two frames that
// differ, in pictures of her 32 by 64 frame whose bottom rows hold her feet.
TEST_F(CrierArtTest, EachFacingHasTwoDifferentIdleFramesStandingOnTheFrameBottom) {
    SpriteSet* set = cache_.LoadSpriteSet(kCrier, false);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSequenceCount(), kFacings);
    for (int facing = 0; facing < kFacings; ++facing) {
        SCOPED_TRACE(::testing::Message() << "facing " << facing);
        ASSERT_EQ(set->GetFrameCount(facing), kIdleFrames);
        std::vector<std::vector<uint32_t>> frames;
        for (int frame = 0; frame < kIdleFrames; ++frame) {
            Surface* picture = set->GetFrame(facing, frame);
            ASSERT_NE(picture, nullptr) << "frame " << frame;
            EXPECT_EQ(picture->width, kFrameWidth) << "frame " << frame;
            EXPECT_EQ(picture->height, kFrameHeight) << "frame " << frame;
            EXPECT_GE(LowestDrawnRow(*picture), kFrameHeight - 8) << "frame " << frame;
            frames.push_back(PixelsOf(*picture));
        }
        EXPECT_NE(frames[0], frames[1]) << "she stands stock-still";
    }
    // The left-facing frames are the right-facing ones mirrored.
    Surface* right = set->GetFrame(1, 0);
    Surface* left = set->GetFrame(3, 0);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            ASSERT_EQ(left->GetPixelChecked(x, y), right->GetPixelChecked(kFrameWidth - 1 - x, y))
                << x << "," << y;
        }
    }
}

// Facing down, her coat fills the column right of its opening from below the
// collar to above the hem in both frames.
TEST_F(CrierArtTest, FacingDownHerCoatFillsTheColumnBesideItsOpening) {
    constexpr int kColumn = 18;
    constexpr int kBelowCollar = 30;
    constexpr int kAboveHem = 50;
    SpriteSet* set = cache_.LoadSpriteSet(kCrier, false);
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->GetSequenceCount(), 1);
    for (int frame = 0; frame < set->GetFrameCount(0); ++frame) {
        Surface* picture = set->GetFrame(0, frame);
        ASSERT_NE(picture, nullptr);
        for (int y = kBelowCollar; y <= kAboveHem; ++y) {
            EXPECT_TRUE(IsCoat(*picture, kColumn, y)) << "frame " << frame << " row " << y;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
