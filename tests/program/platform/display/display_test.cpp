/*
 * Exercises the display kinds that can be made without a window: what the factory returns, how a
 * display gets its depth, which surfaces it makes and how loaded pictures are converted. The plain
 * tests build a display on a null window and look at its depth, back buffer and surfaces after
 * each call. The loader tests write generated pictures into a temporary game directory, load them
 * through a display and compare the pixels with values worked out from the same source picture.
 * The depth set on the display beforehand decides the pixel form a loader must produce.
 */
#include "program/platform/display/display.h"

#include <gtest/gtest.h>

#include <memory>

#include "program/platform/display/dib_surface.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::ExpectedPixels;
using testing::IndexedPattern;
using testing::PixelsOf;
using testing::RgbPattern;

TEST(CreateDisplay, MakesEachKindAndNothingForOthers) {
    EXPECT_EQ(CreateDisplay(4, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDisplay(-1, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDisplay(kScreenDisplay, nullptr, 0), nullptr) << "the screen needs a window";
    struct Kind {
        int kind;
        const char* name;
        bool ready;
    };
    // With a null window the memory display is ready at once, while the DIB display is made but
    // stays not ready.
    for (Kind expected : {Kind{kEmptyDisplay, "Empty", false}, Kind{kMemoryDisplay, "Raw", true},
                          Kind{kDibDisplay, "DIB", false}}) {
        // Flag value 1 asks for memory surfaces and 0 does not; name and readiness must come out
        // the same for both.
        for (int flags : {0, 1}) {
            std::unique_ptr<Display> display(CreateDisplay(expected.kind, nullptr, flags));
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->kind, expected.kind);
            EXPECT_STREQ(display->GetName(), expected.name);
            EXPECT_EQ(display->IsReady(), expected.ready);
            EXPECT_FALSE(display->IsFullScreen());
            EXPECT_EQ(display->memorySurfaces, flags == 1);
        }
    }
}

TEST(EmptyDisplay, HasNoBackBufferAndMakesNoSurfaces) {
    Display display(nullptr, 0);
    EXPECT_FALSE(display.SetMode(8, 8, 16, false));
    EXPECT_EQ(display.GetBackBuffer(), nullptr);
    EXPECT_EQ(display.CreateSurface(8, 8, 16, 0), nullptr);
    // The depth is kept even though this display makes no surface that could use it.
    display.SetDepth(24);
    EXPECT_EQ(display.depth, 24);
}

TEST(RawDisplay, CurrentDepthBeforeAnyDepthMakesNoBackBuffer) {
    RawDisplay display(nullptr, 0);
    // kCurrentDepth means the depth the display already has, and a new display has none to offer,
    // so the mode is refused.
    EXPECT_FALSE(display.SetMode(8, 8, kCurrentDepth, false));
    EXPECT_EQ(display.GetBackBuffer(), nullptr);
}

TEST(RawDisplay, SetModeMakesABackBufferOfTheDepthAndReplacesTheOldOne) {
    RawDisplay display(nullptr, 0);
    ASSERT_TRUE(display.SetMode(8, 6, 16, false));
    ASSERT_NE(display.GetBackBuffer(), nullptr);
    EXPECT_EQ(display.GetBackBuffer()->bitsPerPixel, 16);
    EXPECT_EQ(display.depth, 16);
    // kCurrentDepth now resolves to the 16 of the first call, so only the size changes.
    ASSERT_TRUE(display.SetMode(4, 3, kCurrentDepth, false));
    EXPECT_EQ(display.GetBackBuffer()->width, 4);
    EXPECT_EQ(display.GetBackBuffer()->bitsPerPixel, 16);
    // A depth of 12 is refused, and the failure also drops the 4 by 3 buffer made before it. A
    // back buffer pointer held from before SetMode must therefore not be used afterwards, whatever
    // the call returned.
    EXPECT_FALSE(display.SetMode(4, 3, 12, false));
    EXPECT_EQ(display.GetBackBuffer(), nullptr);
}

TEST(RawDisplay, TheFirstSurfaceDepthBecomesTheDisplaysDepth) {
    RawDisplay display(nullptr, 0);
    // No SetDepth comes before this: the 32 asked for here becomes the display's depth, which the
    // kCurrentDepth request below then picks up.
    std::unique_ptr<Surface> first(display.CreateSurface(2, 2, 32, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(display.depth, 32);
    std::unique_ptr<Surface> current(display.CreateSurface(2, 2, kCurrentDepth, 0));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->bitsPerPixel, 32);
}

TEST(DibDisplay, MakesBitmapSurfacesUnlessAskedForMemorySurfaces) {
    DibDisplay dib(nullptr, 0);
    dib.SetDepth(24);
    std::unique_ptr<Surface> bitmap(dib.CreateSurface(3, 3, kCurrentDepth, 0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitsPerPixel, 24);
    // GetBitmapInfo tells the two sorts apart: it is non-null for a bitmap surface and null for a
    // plain memory one.
    EXPECT_NE(bitmap->GetBitmapInfo(), nullptr);
    EXPECT_EQ(std::unique_ptr<Surface>(dib.CreateSurface(3, 3, 12, 0)), nullptr);
    EXPECT_FALSE(dib.SetMode(3, 3, 24, false)) << "not ready without a window";

    DibDisplay memory(nullptr, 1);
    memory.SetDepth(16);
    std::unique_ptr<Surface> plain(memory.CreateSurface(3, 3, kCurrentDepth, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetBitmapInfo(), nullptr);
    // The memory flag covers ordinary surfaces only; one made with kBackBufferFlags is still a
    // bitmap.
    std::unique_ptr<Surface> back(memory.CreateSurface(3, 3, kCurrentDepth, kBackBufferFlags));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->GetBitmapInfo(), nullptr);
}

class DisplayLoaderTest : public testing::TempGameDir {
  protected:
    DisplayLoaderTest() : display_(nullptr, 0) {}
    void SetUp() override {
        // The base class must run first, as it creates the directory that WriteFile writes into.
        TempGameDir::SetUp();
        WriteFile("art/indexed.pcx", testing::AsText(tools::WritePcx8(indexed_)));
        WriteFile("art/rgb.pcx", testing::AsText(tools::WritePcx24(rgb_)));
        WriteFile("art/rgb.tif", testing::AsText(tools::WriteTiff(rgb_)));
    }
    // Works out the expected pixels with the target's own RgbToPixel, so they follow its depth and
    // 16-bit format. Three bytes make one pixel: 6 bytes are read at 0 and 3 and give two pixels,
    // and an empty input gives none.
    std::vector<uint32_t> Converted(const std::vector<uint8_t>& rgb, Surface& target) {
        std::vector<uint32_t> pixels;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            pixels.push_back(target.RgbToPixel(rgb[i], rgb[i + 1], rgb[i + 2]));
        }
        return pixels;
    }
    // Expands each index to its three palette bytes, so that Converted can treat an indexed
    // picture like an RGB one. Index 2, for example, takes bytes 6, 7 and 8.
    std::vector<uint8_t> PaletteColours(const testing::IndexedPicture& picture) {
        std::vector<uint8_t> rgb;
        for (uint8_t index : picture.indices) {
            rgb.insert(rgb.end(), &picture.palette[3 * index], &picture.palette[3 * index + 3]);
        }
        return rgb;
    }

    testing::IndexedPicture indexed_ = IndexedPattern(7, 3);
    testing::RgbPicture rgb_ = RgbPattern(5, 4);
    RawDisplay display_;
};

TEST_F(DisplayLoaderTest, EightBitDisplaysTakeThePicturesPalette) {
    display_.SetDepth(8);
    // The file was written as art/indexed.pcx; loading it by this spelling needs both the
    // backslash and the letter case to be resolved.
    std::unique_ptr<Surface> picture(display_.LoadPcx("Art\\Indexed.pcx"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bitsPerPixel, 8);
    EXPECT_EQ(PixelsOf(*picture), ExpectedPixels(indexed_));
    EXPECT_TRUE(testing::HasPalette(*picture, indexed_));
}

TEST_F(DisplayLoaderTest, SixteenBitDisplaysConvertEveryPicture) {
    const int32_t saved = Pixel16Format;
    for (int32_t format : {1, 2}) {
        // The format is set before the display and its surfaces are made, and the format16 check
        // below shows that the loaded surface took it.
        Pixel16Format = format;
        RawDisplay display(nullptr, 0);
        display.SetDepth(16);
        std::unique_ptr<Surface> fromRgb(display.LoadPcx("art\\rgb.pcx"));
        std::unique_ptr<Surface> fromTiff(display.LoadTiff("art\\rgb.tif"));
        std::unique_ptr<Surface> fromIndexed(display.LoadPcx("art\\indexed.pcx"));
        ASSERT_NE(fromRgb, nullptr);
        ASSERT_NE(fromTiff, nullptr);
        ASSERT_NE(fromIndexed, nullptr);
        EXPECT_EQ(fromRgb->format16, format);
        EXPECT_EQ(PixelsOf(*fromRgb), Converted(rgb_.rgb, *fromRgb));
        EXPECT_EQ(PixelsOf(*fromTiff), Converted(rgb_.rgb, *fromTiff));
        EXPECT_EQ(PixelsOf(*fromIndexed), Converted(PaletteColours(indexed_), *fromIndexed));
    }
    Pixel16Format = saved;
}

TEST_F(DisplayLoaderTest, PixelsInMemoryAreDecodedAndConverted) {
    display_.SetDepth(24);
    tools::Bytes coded = tools::EncodePcx24Data(rgb_, 6);
    std::unique_ptr<Surface> picture(
        display_.CreateSurfaceFromPixels(coded.data(), 5, 4, 3, 6, coded.size()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PixelsOf(*picture), ExpectedPixels(rgb_));
    // Only the fourth argument differs from the call that succeeded, 2 in place of 3, so the null
    // result is due to that value and not to the data.
    EXPECT_EQ(display_.CreateSurfaceFromPixels(coded.data(), 5, 4, 2, 6, coded.size()), nullptr);
}

TEST_F(DisplayLoaderTest, MissingOrUnmadePicturesGiveNull) {
    display_.SetDepth(16);
    EXPECT_EQ(display_.LoadPcx("art\\missing.pcx"), nullptr);
    EXPECT_EQ(display_.LoadTiff("art\\missing.tif"), nullptr);
    // This file exists but holds a PCX picture, so the TIFF loader has to refuse it by its
    // content.
    EXPECT_EQ(display_.LoadTiff("art\\rgb.pcx"), nullptr);
    Display empty(nullptr, 0);
    EXPECT_EQ(empty.LoadPcx("art\\rgb.pcx"), nullptr) << "the empty display makes no surface";
}

}  // namespace
}  // namespace velquin
