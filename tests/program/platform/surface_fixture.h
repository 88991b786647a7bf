// Surfaces built from small pictures, for the surface tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "program/platform/display/dib_surface.h"
#include "program/platform/surfaces/memory_surface.h"
#include "program/platform/surfaces/surface.h"

namespace velquin::testing {

// The formats a test can ask for.
enum class Format { k8, k555, k565, k565Dib, k24, k32 };

// The three 16-bit formats share the default branch, so the depth alone cannot tell k555, k565 and
// k565Dib apart. Test names built from it need a suffix where two of them appear.
inline int BitsOf(Format format) {
    switch (format) {
        case Format::k8:
            return 8;
        case Format::k24:
            return 24;
        case Format::k32:
            return 32;
        default:
            return 16;
    }
}

// The class is picked from the format asked for, without reading Pixel16Format, so a test can hold
// 5-5-5 and 5-6-5 surfaces at once.
inline std::unique_ptr<Surface> MakeSurface(Format format, int width, int height) {
    switch (format) {
        case Format::k8:
            return std::make_unique<MemorySurface8>(width, height);
        case Format::k555:
            return std::make_unique<MemorySurface555>(width, height);
        case Format::k565:
            return std::make_unique<MemorySurface565>(width, height);
        case Format::k565Dib:
            return std::make_unique<DibSurface565>(width, height);
        case Format::k24:
            return std::make_unique<MemorySurface24>(width, height);
        case Format::k32:
            return std::make_unique<MemorySurface32>(width, height);
    }
    // Every enumerator returns above, so only a value cast from outside the enumeration gets here.
    return nullptr;
}

using Picture = std::vector<uint32_t>;

// Reads `pixels` row by row without a bounds check, so it must hold at least width * height
// values. At width 5, pixel (2, 1) comes from entry 7.
inline std::unique_ptr<Surface> MakeSurface(Format format, int width, int height,
                                            const Picture& pixels) {
    auto surface = MakeSurface(format, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->SetPixelChecked(x, y, pixels[static_cast<size_t>(y) * width + x]);
        }
    }
    return surface;
}

// Reads in the row order MakeSurface writes in, so a picture that went in unchanged compares equal
// coming out.
inline Picture PixelsOf(Surface& surface) {
    Picture pixels;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            pixels.push_back(surface.GetPixelChecked(x, y));
        }
    }
    return pixels;
}

// A picture with distinct non-zero values that fit every format, with zeros where
// `zeroEvery` divides the index.
inline Picture Pattern(int width, int height, uint32_t seed, int zeroEvery = 0) {
    Picture pixels;
    for (int i = 0; i < width * height; ++i) {
        const bool zero = zeroEvery > 0 && i % zeroEvery == 0;
        // Values run from 1 to 250. Since 37 and 250 share no factor, they repeat only after 250
        // pixels. With seed 100, index 0 gives 101, index 1 gives 138 and index 5 wraps to 36.
        pixels.push_back(zero ? 0 : (seed + 37u * static_cast<uint32_t>(i)) % 250 + 1);
    }
    return pixels;
}

// The destination picture after drawing `source` at (x, y): each source pixel
// that lands inside becomes model(source pixel, destination pixel).
inline Picture Placed(const Picture& source, int sourceWidth, int sourceHeight,
                      const Picture& destination, int destinationWidth, int destinationHeight,
                      int x, int y, bool reflected,
                      const std::function<uint32_t(uint32_t, uint32_t)>& model) {
    Picture result = destination;
    for (int sy = 0; sy < sourceHeight; ++sy) {
        for (int sx = 0; sx < sourceWidth; ++sx) {
            const int dx = x + sx;
            // Reflection turns the rows upside down before clipping. With three rows at y = -1,
            // source row 0 lands on row 1 and source row 2 on row -1, which is skipped.
            const int dy = y + (reflected ? sourceHeight - 1 - sy : sy);
            if (dx < 0 || dx >= destinationWidth || dy < 0 || dy >= destinationHeight) {
                continue;
            }
            uint32_t& d = result[static_cast<size_t>(dy) * destinationWidth + dx];
            d = model(source[static_cast<size_t>(sy) * sourceWidth + sx], d);
        }
    }
    return result;
}

// An 8 by 8 red 5-6-5 picture that counts its deletions.
class CountedPicture : public MemorySurface565 {
  public:
    // The counter is borrowed and must outlive the picture, as the destructor writes to it.
    explicit CountedPicture(int* deletions) : MemorySurface565(8, 8), deletions_(deletions) {
        Clear(0xF800);
    }
    ~CountedPicture() override { ++*deletions_; }

  private:
    int* deletions_;
};

// Keeps Pixel16Format as each test found it.
class Pixel16FormatGuard : public ::testing::Test {
  protected:
    // Restoring in the destructor also covers tests that stop early at a failed assertion.
    ~Pixel16FormatGuard() override { Pixel16Format = saved_; }

  private:
    int32_t saved_ = Pixel16Format;
};

}  // namespace velquin::testing
