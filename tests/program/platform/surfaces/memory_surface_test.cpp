/*
 * Checks how memory and DIB surfaces are created, laid out in memory and filled. The creation
 * tests go through CreateMemorySurface and CreateDibSurface, which read the program-wide
 * Pixel16Format for 16 bits, so each sets that value before it asks for such a surface. The
 * primitive tests run the same drawing calls at four depths and compare the whole 10 by 10
 * picture, so a stray pixel fails as surely as a missing one. Two outcomes of creation are kept
 * apart: null for an unsupported depth or layout, and an object with `valid` false for an
 * impossible size.
 */
#include "program/platform/surfaces/memory_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "program/platform/display/dib_surface.h"
#include "tests/program/platform/surface_fixture.h"

namespace velquin {
namespace {

using testing::Format;
using testing::MakeSurface;
using testing::Picture;
using testing::PixelsOf;

// The base class puts Pixel16Format back, since the tests here assign it and later tests would
// otherwise inherit the last value.
class MemorySurfaceTest : public testing::Pixel16FormatGuard {};

// The row length is in pixels and the pitch in bytes, both for a picture 13 pixels wide.
struct GeometryCase {
    int bits;
    int rowLength;
    int pitch;
};

// At 24 bits, 13 pixels take 39 bytes. Rounding to 40 does not give whole pixels, so the row grows
// to 14 pixels and 42 bytes. At 32 bits, 52 bytes become 56, which is again 14 pixels.
TEST_F(MemorySurfaceTest, RowsArePaddedToEightBytesOfWholePixels) {
    Pixel16Format = 2;
    for (const GeometryCase& c : {GeometryCase{8, 16, 16}, GeometryCase{16, 16, 32},
                                  GeometryCase{24, 14, 42}, GeometryCase{32, 14, 56}}) {
        std::unique_ptr<Surface> surface(CreateMemorySurface(13, 5, c.bits));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->valid);
        EXPECT_EQ(surface->GetKind(), kMemoryKind);
        EXPECT_EQ(surface->rowLength, c.rowLength) << c.bits;
        EXPECT_EQ(surface->pitch, c.pitch) << c.bits;
        // The size counts picture pixels without row padding: 195 bytes at 24 bits, although five
        // rows of 42 bytes span 210.
        EXPECT_EQ(surface->GetSizeInBytes(), 13 * 5 * c.bits / 8);
        EXPECT_EQ(surface->GetBitmapInfo(), nullptr);
    }
}

// White shows the layout in use: 5-5-5 fills 15 bits and 5-6-5 fills all 16. A surface takes its
// layout when created, hence a new one after each change.
TEST_F(MemorySurfaceTest, SixteenBitsFollowTheProgramWideLayout) {
    Pixel16Format = 1;
    std::unique_ptr<Surface> surface(CreateMemorySurface(4, 4, 16));
    EXPECT_EQ(surface->format16, 1);
    EXPECT_EQ(surface->RgbToPixel(255, 255, 255), 0x7FFFu);
    Pixel16Format = 2;
    surface.reset(CreateMemorySurface(4, 4, 16));
    EXPECT_EQ(surface->format16, 2);
    EXPECT_EQ(surface->RgbToPixel(255, 255, 255), 0xFFFFu);
    Pixel16Format = 3;
    // A layout that is neither 1 nor 2 gives null from both factories, not an invalid surface.
    EXPECT_EQ(CreateMemorySurface(4, 4, 16), nullptr);
    EXPECT_EQ(CreateDibSurface(4, 4, 16), nullptr);
}

TEST_F(MemorySurfaceTest, OtherDepthsAreRefused) {
    for (int bits : {0, 1, 15, 17, 31, 64}) {
        EXPECT_EQ(CreateMemorySurface(10, 10, bits), nullptr) << bits;
        EXPECT_EQ(CreateDibSurface(10, 10, bits), nullptr) << bits;
    }
}

// The depth is a supported one in each case, so a failure can come only from the size.
struct BadSize {
    int width;
    int height;
    int bits;
};

// Sizes come from files and plug-ins: any that cannot be held gives an invalid
// surface, never a short buffer.
TEST_F(MemorySurfaceTest, SizesThatCannotBeHeldGiveInvalidSurfaces) {
    Pixel16Format = 2;
    // Besides zero and negative sides, these overflow 32-bit arithmetic in different places.
    // INT_MAX - 2 pixels of 4 bytes overflow within a single row, while 65536 x 65536 and 2^20 x
    // 2^12 both come to 2^32 pixels, which would wrap to 0.
    const BadSize sizes[] = {{0, 5, 8},          {5, 0, 16},           {-1, 5, 24},
                             {5, -7, 32},        {INT_MAX, 1, 8},      {INT_MAX - 2, 1, 32},
                             {65536, 65536, 16}, {100000, 100000, 32}, {1 << 20, 1 << 12, 8}};
    for (const BadSize& size : sizes) {
        for (auto create : {CreateMemorySurface, CreateDibSurface}) {
            std::unique_ptr<Surface> surface(create(size.width, size.height, size.bits));
            ASSERT_NE(surface, nullptr);
            EXPECT_FALSE(surface->valid) << size.width << " x " << size.height;
            EXPECT_EQ(surface->Lock(kLockRead), nullptr);
            EXPECT_EQ(surface->GetSizeInBytes(), 0);
            // The partner has the same depth and a good size, so a refused draw is due to the
            // invalid surface, whether it is the source or the destination.
            std::unique_ptr<Surface> good(create(4, 4, size.bits));
            EXPECT_FALSE(surface->Draw(good.get(), 0, 0, false, 0));
            EXPECT_FALSE(good->Draw(surface.get(), 0, 0, false, 0));
            // None of these calls reports a result; they must simply return without touching
            // memory, and the read afterwards must give 0.
            surface->Clear(1);
            surface->FillRect(0, 0, 3, 3, 1);
            surface->DrawHorizontalLine(0, 3, 0, 1);
            surface->SetPixelChecked(0, 0, 1);
            EXPECT_EQ(surface->GetPixelChecked(0, 0), 0u);
        }
    }
}

TEST_F(MemorySurfaceTest, LargePicturesAreMade) {
    std::unique_ptr<Surface> surface(CreateMemorySurface(8192, 4096, 8));
    EXPECT_TRUE(surface->valid);
    // The far corner is the last byte of a 32 MiB buffer, so a buffer or offset that came out too
    // small would show here.
    surface->SetPixelChecked(8191, 4095, 7);
    EXPECT_EQ(surface->GetPixelChecked(8191, 4095), 7u);
}

// Each test gets a fresh black 10 by 10 surface for each depth. The expected pictures are built by
// With and Rect in plain loops that share no code with the surface.
class PrimitiveTest : public ::testing::TestWithParam<Format> {
  protected:
    std::unique_ptr<Surface> surface = MakeSurface(GetParam(), 10, 10, Picture(100, 0));
    // Fits in 8 bits and is not zero, so it is one unchanged pixel value at every depth and stands
    // out from the background.
    const uint32_t colour = 0x5A;

    Picture With(std::initializer_list<std::pair<int, int>> pixels) const {
        Picture picture(100, 0);
        for (auto [x, y] : pixels) {
            picture[static_cast<size_t>(y) * 10 + x] = colour;
        }
        return picture;
    }
    // All four edges are inclusive and nothing is clipped, so callers pass coordinates from 0 to 9
    // that have already been cut to the picture.
    Picture Rect(int left, int top, int right, int bottom) const {
        Picture picture(100, 0);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                picture[static_cast<size_t>(y) * 10 + x] = colour;
            }
        }
        return picture;
    }
};

TEST_P(PrimitiveTest, HorizontalLinesIncludeBothEndsInEitherOrderAndClip) {
    // The arguments are two columns and then the row. Columns 5 to -3 are put in order and cut to
    // 0 to 5.
    surface->DrawHorizontalLine(5, -3, 2, colour);
    EXPECT_EQ(PixelsOf(*surface), Rect(0, 2, 5, 2));
    surface->Clear(0);
    surface->DrawHorizontalLine(4, 2, 9, colour);
    surface->DrawHorizontalLine(8, 30, 0, colour);
    EXPECT_EQ(PixelsOf(*surface), With({{2, 9}, {3, 9}, {4, 9}, {8, 0}, {9, 0}}));
}

TEST_P(PrimitiveTest, LinesOutsideDrawNothing) {
    surface->DrawHorizontalLine(0, 9, -1, colour);
    surface->DrawHorizontalLine(0, 9, 10, colour);
    surface->DrawHorizontalLine(10, 20, 3, colour);
    surface->DrawHorizontalLine(-5, -1, 3, colour);
    surface->DrawVerticalLine(-1, 0, 9, colour);
    surface->DrawVerticalLine(10, 0, 9, colour);
    surface->DrawVerticalLine(3, 10, 12, colour);
    surface->DrawVerticalLine(3, -4, -1, colour);
    // A rectangle whose right or bottom edge is 0 draws nothing, although the inclusive edge
    // touches the first column or row. Lines differ: a vertical line that ends at row 0 does draw
    // that pixel.
    surface->FillRect(-5, -5, 0, 3, colour);
    surface->FillRect(0, -5, 3, 0, colour);
    surface->FillRect(10, 0, 12, 3, colour);
    surface->FillRect(0, 10, 3, 12, colour);
    EXPECT_EQ(PixelsOf(*surface), Picture(100, 0));
}

TEST_P(PrimitiveTest, VerticalLinesIncludeBothEndsAndClip) {
    // Rows 12 to 8 are put in order and cut at the bottom edge, leaving rows 8 and 9.
    surface->DrawVerticalLine(7, 12, 8, colour);
    surface->DrawVerticalLine(0, -2, 0, colour);
    EXPECT_EQ(PixelsOf(*surface), With({{7, 8}, {7, 9}, {0, 0}}));
}

TEST_P(PrimitiveTest, RectanglesIncludeBothCornersClipAndAreNotReordered) {
    surface->FillRect(-5, -5, 1, 3, colour);
    EXPECT_EQ(PixelsOf(*surface), Rect(0, 0, 1, 3));
    surface->Clear(0);
    surface->FillRect(7, 8, 40, 40, colour);
    EXPECT_EQ(PixelsOf(*surface), Rect(7, 8, 9, 9));
    surface->Clear(0);
    // Unlike the lines, a rectangle with swapped corners is empty: here left is past right, and in
    // the next call top is past bottom.
    surface->FillRect(4, 1, 2, 5, colour);
    surface->FillRect(1, 5, 3, 2, colour);
    EXPECT_EQ(PixelsOf(*surface), Picture(100, 0));
}

TEST_P(PrimitiveTest, OutlinesAreFourLines) {
    // The inclusive corners span 3 by 3 pixels, so eight are drawn and the middle one, (2, 3),
    // stays black.
    surface->DrawRectOutline(1, 2, 3, 4, colour);
    EXPECT_EQ(PixelsOf(*surface),
              With({{1, 2}, {2, 2}, {3, 2}, {1, 4}, {2, 4}, {3, 4}, {1, 3}, {3, 3}}));
}

TEST_P(PrimitiveTest, ClearFillsThePicture) {
    surface->Clear(colour);
    EXPECT_EQ(PixelsOf(*surface), Picture(100, colour));
}

INSTANTIATE_TEST_SUITE_P(Depths, PrimitiveTest,
                         ::testing::Values(Format::k8, Format::k565, Format::k24, Format::k32),
                         [](const auto& info) {
                             // The name holds only the depth, so a second 16-bit format in the
                             // list would give a duplicate test name, which GoogleTest rejects.
                             return "Bits" + std::to_string(BitsOf(info.param));
                         });

TEST(TwentyFourBitTest, ClearAndFillStoreTheLowByteFirst) {
    MemorySurface24 surface(3, 2);
    const std::array<uint8_t, 3> expected = {0x33, 0x22, 0x11};
    // The pointer is taken once and used after both fills, so the buffer must stay where it is
    // while the surface is locked.
    auto* pixels = static_cast<uint8_t*>(surface.Lock(kLockRead));
    surface.Clear(0x112233);
    for (int i = 0; i < 3; ++i) {
        // Looks at row 1, found through the pitch, so a fill that ignores the row padding would
        // miss these bytes.
        EXPECT_EQ(0, std::memcmp(pixels + surface.pitch + 3 * i, expected.data(), 3)) << i;
    }
    surface.Clear(0);
    surface.FillRect(1, 1, 1, 1, 0x112233);
    EXPECT_EQ(0, std::memcmp(pixels + surface.pitch + 3, expected.data(), 3));
    surface.Unlock();
}

TEST(SinglePixelTest, AccessOutsideIsIgnoredOrReadsZero) {
    MemorySurface565 surface(4, 3);
    // The background is not zero, so a read that gives 0 cannot have come from the picture, and a
    // stray write of 0x7777 would show at the end.
    surface.Clear(0x1234);
    const std::array<std::pair<int, int>, 6> outside = {
        {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT_MIN, 0}, {0, INT_MAX}}};
    for (auto [x, y] : outside) {
        surface.SetPixelChecked(x, y, 0x7777);
        EXPECT_EQ(surface.GetPixelChecked(x, y), 0u);
    }
    EXPECT_EQ(PixelsOf(surface), Picture(12, 0x1234));
}

struct DibCase {
    Format format;
    int bits;
    uint32_t compression;
};

// DIB rows are padded to multiples of eight pixels at every depth, so 13 becomes 16. At 24 bits
// that gives a pitch of 48, where a memory surface of the same width has 42.
TEST_F(MemorySurfaceTest, DibHeadersDescribeTopDownRowsOfEightPixelMultiples) {
    for (const DibCase& c :
         {DibCase{Format::k8, 8, kBitmapPlainRgb}, DibCase{Format::k555, 16, kBitmapPlainRgb},
          DibCase{Format::k565, 16, kBitmapBitFields}, DibCase{Format::k24, 24, kBitmapPlainRgb},
          DibCase{Format::k32, 32, kBitmapPlainRgb}}) {
        // Must be set before the surface is created, as a depth of 16 alone does not choose
        // between the two layouts.
        Pixel16Format = c.format == Format::k565 ? 2 : 1;
        std::unique_ptr<Surface> surface(CreateDibSurface(13, 5, c.bits));
        ASSERT_TRUE(surface->valid);
        EXPECT_EQ(surface->GetKind(), kDibSectionKind);
        EXPECT_EQ(surface->rowLength, 16);
        EXPECT_EQ(surface->pitch, 16 * c.bits / 8);
        const BitmapInfo* info = surface->GetBitmapInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->header.size, 40u);
        // The header gives the padded row length, not the 13 pixels asked for.
        EXPECT_EQ(info->header.width, 16);
        // A negative height marks the rows as stored from the top down.
        EXPECT_EQ(info->header.height, -5);
        EXPECT_EQ(info->header.planes, 1);
        EXPECT_EQ(info->header.bitCount, c.bits);
        EXPECT_EQ(info->header.compression, c.compression);
        // With bit fields, the first three colour entries hold the red, green and blue masks. The
        // other formats have no such masks to check.
        if (c.compression == kBitmapBitFields) {
            EXPECT_EQ(info->colours[0], 0xF800u);
            EXPECT_EQ(info->colours[1], 0x07E0u);
            EXPECT_EQ(info->colours[2], 0x001Fu);
        }
    }
}

TEST(DibSurfaceTest, EightBitsHaveNoColoursUntilAPaletteIsGiven) {
    DibSurface8 surface(4, 4);
    // Start values that differ from each other and from black show that PixelToRgb leaves its
    // outputs alone when there is no palette.
    uint8_t red = 1;
    uint8_t green = 2;
    uint8_t blue = 3;
    surface.PixelToRgb(0, red, green, blue);
    EXPECT_EQ((std::array{red, green, blue}), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(surface.RgbToPixel(0, 0, 0), 0u);
}

}  // namespace
}  // namespace velquin
