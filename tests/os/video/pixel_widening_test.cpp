// The widening of 16-bit pixels that the screen does itself: for every 16-bit
// value of both layouts, each channel is at most one step from its value
// scaled to 0..255 and from what SDL's own conversion (which some of its
// blitters round down) shows; black stays black and white white.
#include "os/video/pixel_widening.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace os {
namespace {

struct Layout {
    const char* name;
    uint32_t sdlFormat;
    void (*widen)(const uint16_t*, uint32_t*, int);
    int greenBits;
    uint16_t white;
};

// A channel of `bits` bits at `shift` of a 16-bit pixel, scaled to 0..255
// and rounded to the nearest.
uint32_t Scaled(uint32_t pixel, int shift, int bits) {
    const uint32_t top = (1U << bits) - 1;
    const uint32_t value = (pixel >> shift) & top;
    return (value * 255 + top / 2) / top;
}

uint32_t ScaledPixel(uint32_t pixel, int greenBits) {
    return (Scaled(pixel, 5 + greenBits, 5) << 16) | (Scaled(pixel, 5, greenBits) << 8) |
           Scaled(pixel, 0, 5);
}

bool WithinOneStep(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

class PixelWideningTest : public ::testing::TestWithParam<Layout> {};

TEST_P(PixelWideningTest, EveryPixelIsWithinOneStepOfItsChannelsScaled) {
    // Every value, with the row starting and ending off any vector boundary.
    constexpr int kValues = 65536;
    constexpr int kOffset = 3;
    std::vector<uint16_t> source(kValues + kOffset);
    for (int i = 0; i < kValues; ++i) {
        source[i + kOffset] = static_cast<uint16_t>(i);
    }
    std::vector<uint32_t> shownBySdl(kValues);
    ASSERT_EQ(SDL_ConvertPixels(kValues, 1, GetParam().sdlFormat, &source[kOffset], kValues * 2,
                                SDL_PIXELFORMAT_RGB888, shownBySdl.data(), kValues * 4),
              0)
        << SDL_GetError();
    std::vector<uint32_t> widened(kValues + kOffset, 0xDEADBEEF);
    GetParam().widen(&source[kOffset], &widened[kOffset], kValues);
    for (int i = 0; i < kValues; ++i) {
        const uint32_t pixel = widened[i + kOffset];
        ASSERT_TRUE(WithinOneStep(pixel, ScaledPixel(i, GetParam().greenBits))) << "pixel " << i;
        ASSERT_TRUE(WithinOneStep(pixel, shownBySdl[i])) << "pixel " << i;
        ASSERT_EQ(pixel >> 24, 0U) << "pixel " << i;
    }
    EXPECT_EQ(widened[kOffset], 0U) << "black";
    EXPECT_EQ(widened[kOffset + GetParam().white], 0xFFFFFFU) << "white";
    // Nothing before the row is written.
    for (int i = 0; i < kOffset; ++i) {
        EXPECT_EQ(widened[i], 0xDEADBEEF);
    }
}

TEST_P(PixelWideningTest, AnEmptyRowWritesNothing) {
    const uint16_t source = 0xFFFF;
    uint32_t target = 0xDEADBEEF;
    GetParam().widen(&source, &target, 0);
    EXPECT_EQ(target, 0xDEADBEEF);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PixelWideningTest,
    ::testing::Values(Layout{"Rgb565", SDL_PIXELFORMAT_RGB565, WidenRgb565, 6, 0xFFFF},
                      Layout{"Rgb555", SDL_PIXELFORMAT_RGB555, WidenRgb555, 5, 0x7FFF}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace os
