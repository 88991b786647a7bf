/*
 * Keeps a screen surface as a plain pixel buffer and draws into it with its own copies, fills and
 * lines. The constructor sets `valid` as its last step, once the description is accepted and the
 * memory obtained, and drawing does nothing without it. Both copying draws go through Blit;
 * rectangles, straight lines and clearing go through FillArea, which relies on its callers to
 * clip. Areas leave out their right and bottom edges throughout.
 */
#include "program/platform/display/direct_draw_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "program/platform/pixels/pixel_ops.h"
#include "program/platform/surfaces/memory_surface.h"

namespace velquin {
namespace {

// Rows start on 4-byte boundaries, as the screen's surfaces do.
constexpr int64_t kPitchUnit = 4;

// Stores the low byte first, whatever the pixel size: 0x123456 in 3 bytes becomes 56 34 12.
void StorePixel(uint8_t* at, uint32_t colour, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<uint8_t>(colour >> (8 * i));
    }
}

bool IsZeroPixel(const uint8_t* at, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        if (at[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

DirectDrawSurface::DirectDrawSurface(DirectDrawDisplay* display,
                                     const ScreenSurfaceDescription& description)
    : display_(display), inVideoMemory_(description.inVideoMemory) {
    kind = kDirectDrawKind;
    const int bits = description.bitsPerPixel;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return;
    }
    const int bytes = bits / 8;
    // Rounds a row up to the pitch unit: 5 pixels of 3 bytes take 15 bytes and get 16. The 64-bit
    // arithmetic keeps a large width from overflowing here.
    const int64_t rowBytes =
        (int64_t{description.width} * bytes + kPitchUnit - 1) / kPitchUnit * kPitchUnit;
    if (description.width <= 0 || description.height <= 0 ||
        rowBytes * description.height > MemorySurface::kMaxPixelBytes) {
        return;
    }
    // The nothrow form gives null instead of an exception, and the closing parentheses zero the
    // buffer, so a new surface starts in colour 0.
    pixels_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes * description.height)]());
    if (pixels_ == nullptr) {
        return;
    }
    width = description.width;
    height = description.height;
    bitsPerPixel = bits;
    bytesPerPixel = bytes;
    pitch = static_cast<int32_t>(rowBytes);
    // Whole pixels that fit in a row, padding included. At 24 bits a pitch of 16 gives 5 with a
    // byte left over, so stepping between rows has to use the pitch.
    rowLength = pitch / bytesPerPixel;
    if (bits == 16) {
        // Any red mask other than the 5-5-5 one counts as 5-6-5. Making a 16-bit surface also
        // changes the layout for the whole program.
        format16 = description.redMask == kRedMask555 ? 1 : 2;
        Pixel16Format = format16;
    }
    SetupRoutines();
    valid = true;
}

// Reads the pixel size and the 16-bit format, so the constructor calls it after setting both.
void DirectDrawSurface::SetupRoutines() {
    switch (bytesPerPixel) {
        case 1:
            routines = PixelOps8();
            break;
        case 2:
            routines = format16 == 1 ? PixelOps555() : PixelOps565();
            break;
        case 3:
            routines = PixelOps24();
            break;
        default:
            routines = PixelOps32();
            break;
    }
}

// Locks are not counted: a second one returns the same address, and a single Unlock clears it. A
// surface that never became valid gives null.
void* DirectDrawSurface::Lock(int) {
    if (lockAddress_ == nullptr) {
        lockAddress_ = pixels_.get();
    }
    return lockAddress_;
}

void DirectDrawSurface::Unlock() {
    lockAddress_ = nullptr;
}

// Does no range check; the caller must pass a pixel inside the surface. Going through ptrdiff_t
// keeps the offset from being computed in int.
uint8_t* DirectDrawSurface::PixelAddress(int x, int y) const {
    return pixels_.get() + static_cast<ptrdiff_t>(y) * pitch +
           static_cast<ptrdiff_t>(x) * bytesPerPixel;
}

bool DirectDrawSurface::Draw(Surface* destination, int x, int y, bool centred, int) {
    return Blit(destination, x, y, centred, false);
}

bool DirectDrawSurface::DrawTransparent(Surface* destination, int x, int y, bool centred, int) {
    return Blit(destination, x, y, centred, true);
}

bool DirectDrawSurface::DrawSilhouette(Surface*, int, int, bool, uint32_t) {
    return false;
}

// The blitter copies between screen surfaces of one format only; the keyed
// copy skips source pixels of colour 0.
bool DirectDrawSurface::Blit(Surface* destination, int x, int y, bool centred, bool keyed) {
    // Copying onto itself is refused, since memcpy must not be given rows that overlap.
    if (!valid || destination == nullptr || !destination->valid ||
        destination->GetKind() != kDirectDrawKind || destination->bitsPerPixel != bitsPerPixel ||
        destination == this) {
        return false;
    }
    // The kind test above is what permits this cast.
    auto* target = static_cast<DirectDrawSurface*>(destination);
    if (centred) {
        // A centred draw takes x and y as the middle; an odd size rounds down, so a width of 5
        // moves the left edge by 2.
        x -= width >> 1;
        y -= height >> 1;
    }
    if (x >= target->width || x + width <= 0 || y >= target->height || y + height <= 0) {
        return false;
    }
    // The visible part, in the source's own coordinates. A picture 10 wide drawn at x = -3 keeps
    // columns 3 to 9 and lands at column 0; drawn at x = 95 on a target 100 wide, it keeps columns
    // 0 to 4.
    const Area source{x < 0 ? -x : 0, y < 0 ? -y : 0,
                      x + width > target->width ? target->width - x : width,
                      y + height > target->height ? target->height - y : height};
    const int toX = std::max(x, 0);
    const int toY = std::max(y, 0);
    const size_t rowBytes = static_cast<size_t>(source.right - source.left) * bytesPerPixel;
    for (int row = source.top; row < source.bottom; ++row) {
        const uint8_t* from = PixelAddress(source.left, row);
        uint8_t* to = target->PixelAddress(toX, toY + row - source.top);
        if (!keyed) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (size_t i = 0; i < rowBytes; i += static_cast<size_t>(bytesPerPixel)) {
            // A pixel is skipped when all its bytes are zero, so 16-bit 0x0100 is still copied
            // despite its zero low byte.
            if (!IsZeroPixel(from + i, bytesPerPixel)) {
                std::memcpy(to + i, from + i, static_cast<size_t>(bytesPerPixel));
            }
        }
    }
    return true;
}

// Clips nothing, so the area must lie within the buffer. An empty area draws nothing.
void DirectDrawSurface::FillArea(const Area& area, uint32_t colour) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* at = PixelAddress(area.left, y);
        for (int x = area.left; x < area.right; ++x, at += bytesPerPixel) {
            StorePixel(at, colour, bytesPerPixel);
        }
    }
}

void DirectDrawSurface::Clear(uint32_t colour) {
    if (valid) {
        FillArea({0, 0, width, height}, colour);
    }
}

void DirectDrawSurface::DrawHorizontalLine(int x1, int x2, int y, uint32_t colour) {
    // The ends may come in either order. The larger one is left out: 2 to 5 colours columns 2, 3
    // and 4, and equal ends draw nothing.
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    // Row `height` lies outside the buffer.
    if (!valid || x1 > width || x2 < 0 || y < 0 || y >= height) {
        return;
    }
    FillArea({std::max(x1, 0), y, std::min(x2, width), y + 1}, colour);
}

void DirectDrawSurface::DrawVerticalLine(int x, int y1, int y2, uint32_t colour) {
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (!valid || x < 0 || x >= width || y1 >= height || y2 < 0) {
        return;
    }
    // The lower end is left out, as the right end is in a horizontal line.
    FillArea({x, std::max(y1, 0), x + 1, std::min(y2, height)}, colour);
}

void DirectDrawSurface::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (!valid || left >= width || right < 0 || top >= height || bottom < 0) {
        return;
    }
    // Right and bottom are left out here too, so a rectangle with equal left and right draws
    // nothing. An edge that only touches the border passes the test above but clips to an empty
    // area.
    FillArea(
        {std::max(left, 0), std::max(top, 0), std::min(right, width), std::min(bottom, height)},
        colour);
}

// Bresenham's line for any direction, with dy kept negative so that one error value serves both
// axes. From (0,0) to (4,2) it colours (0,0), (1,1), (2,1) and (3,2); the end point itself is not
// drawn.
void DirectDrawSurface::DrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!valid) {
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (x1 != x2 || y1 != y2) {
        // Each pixel is tested rather than the ends being clipped, so a line partly outside keeps
        // its exact slope. Steps outside the surface still cost time.
        if (x1 >= 0 && x1 < width && y1 >= 0 && y1 < height) {
            StorePixel(PixelAddress(x1, y1), colour, bytesPerPixel);
        }
        // Taken once for both tests, so the x step's change to the error cannot affect the y test;
        // both may pass, giving a diagonal step.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

}  // namespace velquin
