/*
 * Implements pictures held in main memory at 8, 16, 24 or 32 bits per pixel. Each depth's
 * constructor sets its pixel routines and then allocates zeroed, padded rows through
 * AllocatePixels and MakeStorage. A failed allocation throws nothing but leaves valid false, which
 * the clearing, line and rectangle methods test first. Those methods clip to the picture and write
 * through FillPixels, whereas the Draw methods pass their work on to the FromMemory methods.
 * CreateMemorySurface chooses the class for a depth.
 */
#include "program/platform/surfaces/memory_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "program/platform/pixels/pixel_ops.h"

namespace velquin {

namespace {

// Rows are padded so that a row of the rounding unit fills 8 bytes.
constexpr int kRowBytesUnit = 8;

// Stores `count` pixels of a colour from `at` on, as the depth stores them.
template <int Bits>
void FillPixels(uint8_t* at, int count, uint32_t colour) {
    // The branch is chosen at compile time, and bits of the colour above the depth are dropped.
    if constexpr (Bits == 8) {
        std::memset(at, static_cast<int>(colour & 0xFF), static_cast<size_t>(count));
    } else if constexpr (Bits == 16) {
        std::fill_n(reinterpret_cast<uint16_t*>(at), count, static_cast<uint16_t>(colour));
    } else if constexpr (Bits == 24) {
        // The lowest byte goes first: 0x112233 is stored as 33, 22, 11. No integer type is three
        // bytes wide, so each pixel is copied by itself.
        const uint8_t bytes[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                  static_cast<uint8_t>(colour >> 16)};
        for (int i = 0; i < count; ++i) {
            std::memcpy(at + 3 * i, bytes, 3);
        }
    } else {
        std::fill_n(reinterpret_cast<uint32_t*>(at), count, colour);
    }
}

// Pixels per row that Clear writes: 8-bit rows in words of four pixels, 16-bit
// rows in words of two, always within the padded row.
template <int Bits>
int ClearedPixels(int width) {
    // A width of 5 gives 8 pixels at 8 bits and 6 at 16 bits. AllocatePixels pads both rows to 8
    // pixels, so the extra ones stay inside the row.
    if constexpr (Bits == 8) {
        return (width + 3) & ~3;
    } else if constexpr (Bits == 16) {
        return (width + 1) & ~1;
    } else {
        return width;
    }
}

}  // namespace

// Allocates nothing: the constructors of the single depths do that afterwards.
MemorySurface::MemorySurface(const PixelOps& ops, int32_t bits, int32_t format) {
    kind = kMemoryKind;
    routines = ops;
    format16 = format;
    bitsPerPixel = bits;
    bytesPerPixel = (bits + 7) / 8;
}

// The mode is ignored because the pixels are directly reachable. The result is null when the
// storage could not be made.
void* MemorySurface::Lock(int) {
    return pixels_.get();
}

bool MemorySurface::Draw(Surface* destination, int x, int y, bool centred, int flags) {
    return DrawFromMemory(destination, x, y, centred, flags);
}

bool MemorySurface::DrawTransparent(Surface* destination, int x, int y, bool centred, int flags) {
    return DrawTransparentFromMemory(destination, x, y, centred, flags);
}

bool MemorySurface::DrawSilhouette(Surface* destination, int x, int y, bool centred,
                                   uint32_t colour) {
    return DrawSilhouetteFromMemory(destination, x, y, centred, colour);
}

bool MemorySurface::AllocatePixels(int newWidth, int newHeight, int bits) {
    const int bytes = (bits + 7) / 8;
    // The unit is 8 pixels at 8 bits, 4 at 16, and 2 at both 24 and 32. The test avoids dividing
    // by zero for a depth of 0 or less, which MakeStorage then refuses.
    return MakeStorage(newWidth, newHeight, bits, bytes > 0 ? kRowBytesUnit / bytes : 1);
}

bool MemorySurface::MakeStorage(int newWidth, int newHeight, int bits, int rowUnit) {
    // The old pixels go first. If a later step fails, width, height and pitch keep their former
    // values, so valid must be tested before they are used.
    pixels_.reset();
    valid = false;
    if (newWidth <= 0 || newHeight <= 0 || bits <= 0 || rowUnit <= 0) {
        return false;
    }
    const int bytes = (bits + 7) / 8;
    // Sizes come from files, saved games and plug-ins: compute in 64 bits and
    // refuse what does not fit rather than allocate a short buffer.
    const int64_t paddedRow = (int64_t{newWidth} + rowUnit - 1) / rowUnit * rowUnit;
    // At 16 bits with a unit of 4, a width of 5 is padded to 8 pixels, or 16 bytes.
    const int64_t rowBytes = paddedRow * bytes;
    // The row is tested first. Once it fits in 32 bits, its product with the height cannot
    // overflow 64 bits.
    if (rowBytes > std::numeric_limits<int32_t>::max() || rowBytes * newHeight > kMaxPixelBytes) {
        return false;
    }
    // The empty parentheses set all pixels to zero, and nothrow turns a lack of memory into null.
    pixels_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes * newHeight)]());
    if (pixels_ == nullptr) {
        return false;
    }
    width = newWidth;
    height = newHeight;
    bitsPerPixel = bits;
    bytesPerPixel = bytes;
    // rowLength counts pixels and pitch counts bytes, both including the padding.
    rowLength = static_cast<int32_t>(paddedRow);
    pitch = static_cast<int32_t>(rowBytes);
    valid = true;
    return true;
}

template <int Bits>
uint8_t* MemorySurfaceOfDepth<Bits>::PixelAddress(int x, int y) {
    // Does no range check, so callers must clip first. The offsets are widened before multiplying
    // so that large pictures do not overflow int.
    return pixels_.get() + static_cast<ptrdiff_t>(y) * pitch +
           static_cast<ptrdiff_t>(x) * bytesPerPixel;
}

template <int Bits>
void MemorySurfaceOfDepth<Bits>::Clear(uint32_t colour) {
    if (!valid) {
        return;
    }
    const int count = ClearedPixels<Bits>(width);
    for (int y = 0; y < height; ++y) {
        FillPixels<Bits>(PixelAddress(0, y), count, colour);
    }
}

template <int Bits>
void MemorySurfaceOfDepth<Bits>::DrawHorizontalLine(int x1, int x2, int y, uint32_t colour) {
    if (!valid) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    // Lines wholly outside are dropped before clipping, which ensures x1 is not above x2
    // afterwards. Both ends are drawn: in a picture 10 wide, -3 to 12 becomes 0 to 9, a count of
    // 10.
    if (y < 0 || y >= height || x1 >= width || x2 < 0) {
        return;
    }
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width - 1);
    FillPixels<Bits>(PixelAddress(x1, y), x2 - x1 + 1, colour);
}

template <int Bits>
void MemorySurfaceOfDepth<Bits>::DrawVerticalLine(int x, int y1, int y2, uint32_t colour) {
    if (!valid) {
        return;
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (x < 0 || x >= width || y1 >= height || y2 < 0) {
        return;
    }
    y1 = std::max(y1, 0);
    y2 = std::min(y2, height - 1);
    // The pixels of a column lie a whole pitch apart, so each needs its own address.
    for (int y = y1; y <= y2; ++y) {
        FillPixels<Bits>(PixelAddress(x, y), 1, colour);
    }
}

template <int Bits>
void MemorySurfaceOfDepth<Bits>::FillRect(int left, int top, int right, int bottom,
                                          uint32_t colour) {
    if (!valid || right < 1 || bottom < 1 || left >= width || top >= height) {
        return;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width - 1);
    bottom = std::min(bottom, height - 1);
    // The corners are not reordered: a reversed rectangle fills nothing.
    if (left > right) {
        return;
    }
    // Right and bottom are included, so columns 2 to 4 fill 3 pixels. A reversed top and bottom
    // needs no test, as the loop then does not run.
    for (int y = top; y <= bottom; ++y) {
        FillPixels<Bits>(PixelAddress(left, y), right - left + 1, colour);
    }
}

// The template's methods are defined in this file only, so other files can link just the depths
// listed here; a new depth needs its own line.
template class MemorySurfaceOfDepth<8>;
template class MemorySurfaceOfDepth<16>;
template class MemorySurfaceOfDepth<24>;
template class MemorySurfaceOfDepth<32>;

MemorySurface8::MemorySurface8(int width, int height) : MemorySurfaceOfDepth(PixelOps8(), 0) {
    AllocatePixels(width, height, 8);
}

// The second argument is the 16-bit format, 1 here and 2 for 565, matching the values
// CreateMemorySurface tests.
MemorySurface555::MemorySurface555(int width, int height) : MemorySurfaceOfDepth(PixelOps555(), 1) {
    AllocatePixels(width, height, 16);
}

MemorySurface565::MemorySurface565(int width, int height) : MemorySurfaceOfDepth(PixelOps565(), 2) {
    AllocatePixels(width, height, 16);
}

MemorySurface24::MemorySurface24(int width, int height) : MemorySurfaceOfDepth(PixelOps24(), 0) {
    AllocatePixels(width, height, 24);
}

MemorySurface32::MemorySurface32(int width, int height) : MemorySurfaceOfDepth(PixelOps32(), 0) {
    AllocatePixels(width, height, 32);
}

// The caller owns the result and should test valid, since a surface whose pixels could not be
// allocated is still returned. Null means an unsupported depth, or 16 bits while Pixel16Format is
// neither 1 nor 2.
Surface* CreateMemorySurface(int width, int height, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 8:
            return new MemorySurface8(width, height);
        case 16:
            if (Pixel16Format == 1) {
                return new MemorySurface555(width, height);
            }
            if (Pixel16Format == 2) {
                return new MemorySurface565(width, height);
            }
            return nullptr;
        case 24:
            return new MemorySurface24(width, height);
        case 32:
            return new MemorySurface32(width, height);
        default:
            return nullptr;
    }
}

}  // namespace velquin
