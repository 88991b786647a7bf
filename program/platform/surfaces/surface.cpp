/*
 * Draws one surface onto another, using a block routine when both have the same depth and the
 * format supplies one, and otherwise a fallback or a refusal. A draw first checks both surfaces,
 * then applies centring and rejects positions that miss, then locks the destination, clips, locks
 * the source and hands a BlitRect to the routine. The pixelwise conversions instead go through
 * red, green and blue, locking for each pixel. The base class gives no pixels itself: derived
 * kinds supply Lock, and the rest builds on it.
 */
#include "program/platform/surfaces/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "program/platform/pixels/colour.h"
#include "program/platform/pixels/palette.h"

namespace velquin {

int32_t Pixel16Format = 1;

namespace {

constexpr int kHalfLevel = 128;

// For operations with no slower path: a differing depth or a missing routine makes the draw answer
// false. The parameter is generic because Placement is private to Surface and cannot be named
// here.
constexpr auto kNoFallback = [](auto) { return false; };

// Offsets are multiplied out in 64 bits first and narrowed only here, so an int product cannot
// overflow on the way.
ptrdiff_t Offset(int64_t value) {
    return static_cast<ptrdiff_t>(value);
}

}  // namespace

Surface::~Surface() {
    // Inside a destructor this virtual call reaches Surface's own version, not an override, so a
    // derived class with more to free must do that in its own destructor.
    FreeCompiledSprite();
    if (palette != nullptr) {
        palette->ReleaseUse();
        palette = nullptr;
    }
}

int32_t Surface::GetSizeInBytes() const {
    // Counts visible pixels only, without row padding, and saturates: 30000 by 30000 at 4 bytes is
    // 3,600,000,000, which is answered as 2,147,483,647.
    const int64_t bytes = int64_t{bytesPerPixel} * width * height;
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

// A kind that does not override this has no reachable pixels, so the block draws, stretches and
// single-pixel accesses on it all fail or do nothing.
void* Surface::Lock(int) {
    return nullptr;
}

bool Surface::Draw(Surface*, int, int, bool, int) {
    return false;
}

bool Surface::DrawTransparent(Surface*, int, int, bool, int) {
    return false;
}

bool Surface::DrawSilhouette(Surface*, int, int, bool, uint32_t) {
    return false;
}

namespace {

// The clipping steps, here where the draws inline them: they run for every
// tile and sprite of a frame.
[[gnu::always_inline]] inline bool ClipNormal(Surface& picture, const Surface& destination,
                                              uint8_t* destinationPixels, int x, int y,
                                              BlitRect& rect) {
    int64_t clippedWidth = picture.width;
    int64_t clippedHeight = picture.height;
    int64_t sourceOffset = 0;
    // The right edge is cut before the left, while x still has its sign. A picture 10 wide at x =
    // -3 on a destination 5 wide first becomes 5 + 3 = 8, then loses 3 on the left to give 5,
    // starting at source column 3.
    if (int64_t{x} + picture.width >= destination.width) {
        clippedWidth = int64_t{destination.width} - x;
    }
    if (x < 0) {
        sourceOffset -= int64_t{x} * picture.bytesPerPixel;
        clippedWidth += x;
        x = 0;
    }
    if (int64_t{y} + picture.height >= destination.height) {
        clippedHeight = int64_t{destination.height} - y;
    }
    if (y < 0) {
        sourceOffset -= int64_t{y} * picture.pitch;
        clippedHeight += y;
        y = 0;
    }
    // Tested before the source is locked, so a false answer from here leaves no lock to undo.
    if (clippedWidth <= 0 || clippedHeight <= 0) {
        return false;
    }
    const auto* source = static_cast<const uint8_t*>(picture.Lock(kLockRead));
    if (source == nullptr) {
        return false;
    }
    rect.source = source + Offset(sourceOffset);
    rect.width = static_cast<int32_t>(clippedWidth);
    rect.height = static_cast<int32_t>(clippedHeight);
    rect.destination = destinationPixels +
                       Offset((int64_t{destination.rowLength} * y + x) * destination.bytesPerPixel);
    // Both skips count pixels, not bytes, and lead from the end of one drawn row to the start of
    // the next: a row length of 16 with 5 drawn pixels skips 11.
    rect.sourceSkip = picture.rowLength - rect.width;
    rect.destinationSkip = destination.rowLength - rect.width;
    return true;
}

// Fills the rectangle so that source rows are read downwards while destination rows are written
// upwards; the same block routines then draw upside down without knowing it. Columns are clipped
// as in the normal case, but the vertical cuts swap ends.
bool ClipUpsideDown(Surface& picture, const Surface& destination, uint8_t* destinationPixels, int x,
                    int y, BlitRect& rect) {
    int64_t clippedWidth = picture.width;
    int64_t clippedHeight = picture.height;
    int64_t sourceOffset = 0;
    if (int64_t{x} + picture.width >= destination.width) {
        clippedWidth = int64_t{destination.width} - x;
    }
    if (x < 0) {
        sourceOffset -= int64_t{x} * picture.bytesPerPixel;
        clippedWidth += x;
        x = 0;
    }
    // The rows below the destination's bottom edge are the first source rows;
    // those above its top edge are the last.
    int64_t rowsBelow = 0;
    if (int64_t{y} + picture.height >= destination.height) {
        // A picture 10 high at y = -2 on a destination 6 high has 2 rows below the edge, so
        // reading starts at source row 2. Two more rows are lost above, leaving 6: source row 2
        // lands on row 5 and source row 7 on row 0.
        rowsBelow = int64_t{y} + picture.height - destination.height;
        clippedHeight -= rowsBelow;
    }
    if (y < 0) {
        clippedHeight += y;
        y = 0;
    }
    if (clippedWidth <= 0 || clippedHeight <= 0) {
        return false;
    }
    const auto* source = static_cast<const uint8_t*>(picture.Lock(kLockRead));
    if (source == nullptr) {
        return false;
    }
    sourceOffset += rowsBelow * picture.pitch;
    const int64_t lastRow = y + clippedHeight - 1;
    rect.source = source + Offset(sourceOffset);
    rect.width = static_cast<int32_t>(clippedWidth);
    rect.height = static_cast<int32_t>(clippedHeight);
    rect.destination = destinationPixels + Offset((int64_t{destination.rowLength} * lastRow + x) *
                                                  destination.bytesPerPixel);
    rect.sourceSkip = picture.rowLength - rect.width;
    // After a row the pointer stands just past its last pixel, so it must go back over that row's
    // width and one full row. With a row length of 16 and 5 drawn pixels the skip is -21.
    rect.destinationSkip = -(destination.rowLength + rect.width);
    return true;
}

}  // namespace

bool Surface::ClipBlit(const Surface& destination, uint8_t* destinationPixels, int x, int y,
                       BlitRect& rect) {
    // On success the caller owes this surface an Unlock once it has finished with the rectangle.
    return ClipNormal(*this, destination, destinationPixels, x, y, rect);
}

bool Surface::ClipReflected(const Surface& destination, uint8_t* destinationPixels, int x, int y,
                            BlitRect& rect) {
    return ClipUpsideDown(*this, destination, destinationPixels, x, y, rect);
}

// Owns the locking around one block routine. The destination is locked first because clipping
// needs its address, and clipping locks the source only when it succeeds. That is why the source
// is unlocked only in the clipped branch, while the destination is unlocked either way.
template <typename Routine>
bool Surface::Blit(Surface& destination, Placement at, int access, ClipMode mode,
                   Routine&& routine) {
    auto* pixels = static_cast<uint8_t*>(destination.Lock(access));
    if (pixels == nullptr) {
        return false;
    }
    BlitRect rect;
    const bool clipped = mode == ClipMode::kNormal
                             ? ClipNormal(*this, destination, pixels, at.x, at.y, rect)
                             : ClipUpsideDown(*this, destination, pixels, at.x, at.y, rect);
    if (clipped) {
        routine(rect);
        Unlock();
    }
    destination.Unlock();
    return clipped;
}

// The common path of the block draws. The routine runs only when the depths agree and the format
// has it; otherwise the fallback decides the answer. A failed lock inside Blit answers false
// without trying the fallback.
template <typename Routine, typename Fallback>
bool Surface::DrawWithRoutine(Surface* destination, int x, int y, bool centred, bool hasRoutine,
                              int access, ClipMode mode, Routine&& routine, Fallback&& fallback) {
    if (!CanDrawOnto(destination)) {
        return false;
    }
    Placement at;
    if (!Place(*destination, x, y, centred, at)) {
        return false;
    }
    if (HasSameDepth(*destination) && hasRoutine) {
        return Blit(*destination, at, access, mode, routine);
    }
    // The placement already has centring applied, so a fallback that draws again must pass centred
    // as false, or the picture would be shifted twice.
    return fallback(at);
}

bool Surface::DrawFromMemory(Surface* destination, int x, int y, bool centred, int flags) {
    if (!CanDrawOnto(destination)) {
        return false;
    }
    Placement at;
    if (!Place(*destination, x, y, centred, at)) {
        return false;
    }
    // The convert flag skips the straight copy even at equal depths, so the pixels then travel
    // through red, green and blue.
    if (HasSameDepth(*destination) && routines.copy != nullptr && (flags & kDrawConvert) == 0) {
        return Blit(*destination, at, kLockWrite, ClipMode::kNormal, routines.copy);
    }
    // The block conversion answers false when it does not apply, which lets the pixelwise path
    // take over. That path is the opaque one, so pixels of value 0 are drawn too.
    return DrawConverted(destination, at.x, at.y) || DrawPixelwiseOpaque(destination, at.x, at.y);
}

bool Surface::DrawTransparentFromMemory(Surface* destination, int x, int y, bool centred,
                                        int flags) {
    if (!CanDrawOnto(destination)) {
        return false;
    }
    Placement at;
    if (!Place(*destination, x, y, centred, at)) {
        return false;
    }
    if (HasSameDepth(*destination) && routines.copyKeyed != nullptr &&
        (flags & kDrawConvert) == 0) {
        return Blit(*destination, at, kLockWrite, ClipMode::kNormal, routines.copyKeyed);
    }
    // The 24-to-16-bit block conversion is not tried here; the pixelwise path is used because it
    // leaves out source pixels of value 0.
    return DrawPixelwise(destination, at.x, at.y);
}

bool Surface::DrawSilhouetteFromMemory(Surface* destination, int x, int y, bool centred,
                                       uint32_t colour) {
    return DrawWithRoutine(
        destination, x, y, centred, routines.fillSilhouette != nullptr, kLockWrite,
        ClipMode::kNormal,
        [&](BlitRect& rect) {
            // The rectangle is created inside Blit, so values beyond the geometry can only be
            // added here, just before the routine runs.
            rect.colour = colour;
            routines.fillSilhouette(rect);
        },
        kNoFallback);
}

bool Surface::DrawRecoloured(Surface* destination, int x, int y, bool centred, uint32_t fromColour,
                             uint32_t toColour) {
    return DrawWithRoutine(
        destination, x, y, centred, routines.replaceColour != nullptr, kLockReadWrite,
        ClipMode::kNormal,
        [&](BlitRect& rect) {
            rect.keyColour = fromColour;
            rect.colour = toColour;
            routines.replaceColour(rect);
        },
        kNoFallback);
}

bool Surface::DrawAlpha(Surface* destination, int x, int y, bool centred, int level) {
    // Without a blend routine, or between different depths, the level is dropped and the picture
    // is drawn at full weight, still leaving out transparent pixels.
    return DrawWithRoutine(
        destination, x, y, centred, routines.blendAlpha != nullptr, kLockReadWrite,
        ClipMode::kNormal, [&](const BlitRect& rect) { routines.blendAlpha(rect, level); },
        [&](Placement at) { return DrawTransparent(destination, at.x, at.y, false, 0); });
}

bool Surface::DrawMasked(Surface* destination, int x, int y, bool centred, Surface* mask) {
    if (mask == nullptr || !mask->valid) {
        return false;
    }
    return DrawWithRoutine(
        destination, x, y, centred, routines.maskedCopy != nullptr, kLockReadWrite,
        ClipMode::kNormal,
        [&](const BlitRect& rect) {
            const auto* maskPixels = static_cast<const uint8_t*>(mask->Lock(kLockReadWrite));
            if (maskPixels != nullptr) {
                routines.maskedCopy(rect, maskPixels, mask->rowLength - rect.width);
                mask->Unlock();
            }
        },
        [&](Placement at) { return DrawTransparent(destination, at.x, at.y, false, 0); });
}

bool Surface::DrawHalfWith(Surface* destination, int x, int y, bool centred, ClipMode mode) {
    const uint8_t* table = nullptr;
    // Decided ahead of the draw so that the palette's table is built, on first need, only when the
    // routine can really run. An 8-bit surface without a palette has no table and refuses.
    const bool routineApplies =
        routines.blendHalf != nullptr && CanDrawOnto(destination) && HasSameDepth(*destination);
    if (routineApplies && bitsPerPixel == 8) {
        // The 8-bit half blend looks the mix up in the palette's table.
        if (palette == nullptr) {
            return false;
        }
        if (palette->HalfBlendTable() == nullptr) {
            palette->BuildHalfBlendTable();
        }
        table = palette->HalfBlendTable();
    }
    return DrawWithRoutine(
        destination, x, y, centred, routines.blendHalf != nullptr, kLockReadWrite, mode,
        [&](BlitRect& rect) {
            rect.blendTable = table;
            routines.blendHalf(rect);
        },
        [&](Placement at) {
            return mode == ClipMode::kNormal ? DrawAlpha(destination, at.x, at.y, false, kHalfLevel)
                                             : DrawTransparent(destination, at.x, at.y, false, 0);
        });
}

bool Surface::DrawHalf(Surface* destination, int x, int y, bool centred) {
    return DrawHalfWith(destination, x, y, centred, ClipMode::kNormal);
}

bool Surface::DrawHalfReflected(Surface* destination, int x, int y, bool centred) {
    return DrawHalfWith(destination, x, y, centred, ClipMode::kReflected);
}

bool Surface::DrawTinted(Surface* destination, int x, int y, bool centred, uint32_t colour) {
    return DrawWithRoutine(
        destination, x, y, centred, routines.tintHalf != nullptr, kLockReadWrite, ClipMode::kNormal,
        [&](BlitRect& rect) {
            rect.colour = colour;
            routines.tintHalf(rect);
        },
        kNoFallback);
}

bool Surface::DrawShadow(Surface* destination, int x, int y, bool centred) {
    return DrawWithRoutine(destination, x, y, centred, routines.shadowHalf != nullptr,
                           kLockReadWrite, ClipMode::kNormal, routines.shadowHalf, kNoFallback);
}

bool Surface::DrawWashed(Surface* destination, int x, int y, bool centred, uint32_t colour) {
    return DrawWithRoutine(
        destination, x, y, centred, routines.washHalf != nullptr, kLockReadWrite, ClipMode::kNormal,
        [&](BlitRect& rect) {
            rect.colour = colour;
            routines.washHalf(rect);
        },
        kNoFallback);
}

bool Surface::DrawAdditive(Surface* destination, int x, int y, bool centred) {
    return DrawWithRoutine(destination, x, y, centred, routines.addSaturate != nullptr,
                           kLockReadWrite, ClipMode::kNormal, routines.addSaturate, kNoFallback);
}

bool Surface::DrawSubtractive(Surface* destination, int x, int y, bool centred) {
    return DrawWithRoutine(destination, x, y, centred, routines.subtractSaturate != nullptr,
                           kLockReadWrite, ClipMode::kNormal, routines.subtractSaturate,
                           kNoFallback);
}

// With a routine for one colour, the value comes from the rectangle. Otherwise the plain draw
// reads this surface's own pixels, so they must hold the colour already. The original x and y
// serve for both, as nothing is centred.
bool Surface::DrawOfColour(Surface* destination, int x, int y, uint32_t colour,
                           BlockRoutine routine, Saturating plain) {
    return DrawWithRoutine(
        destination, x, y, false, routine != nullptr, kLockReadWrite, ClipMode::kNormal,
        [&](BlitRect& rect) {
            rect.colour = colour;
            routine(rect);
        },
        [&](Placement) { return (this->*plain)(destination, x, y, false); });
}

bool Surface::DrawAdditiveOfColour(Surface* destination, int x, int y, uint32_t colour) {
    return DrawOfColour(destination, x, y, colour, routines.addColourSaturate,
                        &Surface::DrawAdditive);
}

bool Surface::DrawSubtractiveOfColour(Surface* destination, int x, int y, uint32_t colour) {
    return DrawOfColour(destination, x, y, colour, routines.subtractColourSaturate,
                        &Surface::DrawSubtractive);
}

bool Surface::DrawReflected(Surface* destination, int x, int y, bool centred) {
    return DrawWithRoutine(destination, x, y, centred, routines.copy != nullptr, kLockReadWrite,
                           ClipMode::kReflected, routines.copy, kNoFallback);
}

bool Surface::DrawTransparentReflected(Surface* destination, int x, int y, bool centred) {
    return DrawWithRoutine(destination, x, y, centred, routines.copyKeyed != nullptr,
                           kLockReadWrite, ClipMode::kReflected, routines.copyKeyed, kNoFallback);
}

bool Surface::DrawAtOrigin(Surface* destination) {
    return Draw(destination, 0, 0, false, 0);
}

bool Surface::DrawStretched(Surface* destination, int x, int y, int targetWidth, int targetHeight) {
    if (!CanDrawOnto(destination) || !HasSameDepth(*destination)) {
        return false;
    }
    if (x < 0 || y < 0 || int64_t{x} + targetWidth > destination->width ||
        int64_t{y} + targetHeight > destination->height) {
        return false;
    }
    const auto* source = static_cast<const uint8_t*>(Lock(kLockRead));
    auto* target = static_cast<uint8_t*>(destination->Lock(kLockWrite));
    const bool drawn = source != nullptr && target != nullptr;
    if (drawn) {
        // The steps say how far to move in the source per target pixel: a width of 4 stretched to
        // 8 steps by 0.5 and reads columns 0, 0, 1, 1, 2, 2, 3, 3.
        const auto xStep = static_cast<float>(static_cast<double>(width) / targetWidth);
        const auto yStep = static_cast<float>(static_cast<double>(height) / targetHeight);
        const auto bytes = static_cast<size_t>(bytesPerPixel);
        float v = 0.0f;
        for (int row = 0; row < targetHeight; ++row) {
            // Rounding of the float steps must never reach past the last row or column.
            const int sourceRow = std::min(static_cast<int>(v), height - 1);
            const uint8_t* from = source + Offset(int64_t{sourceRow} * pitch);
            uint8_t* to =
                target + Offset(int64_t{y + row} * destination->pitch + int64_t{x} * bytesPerPixel);
            float u = 0.0f;
            for (int column = 0; column < targetWidth; ++column) {
                const int sourceColumn = std::min(static_cast<int>(u), width - 1);
                std::memcpy(to + column * bytes, from + sourceColumn * bytes, bytes);
                u += xStep;
            }
            v += yStep;
        }
    }
    // Each lock is undone on its own, since one may have succeeded where the other failed.
    if (source != nullptr) {
        Unlock();
    }
    if (target != nullptr) {
        destination->Unlock();
    }
    return drawn;
}

bool Surface::CompileSprite(bool) {
    FreeCompiledSprite();
    return false;
}

void Surface::FreeCompiledSprite() {
    compiledCode = nullptr;
    compiledOpaque = false;
    compiledTransparent = false;
}

void Surface::Clear(uint32_t) {}

void Surface::DrawLine(int, int, int, int, uint32_t) {}

void Surface::DrawHorizontalLine(int, int, int, uint32_t) {}

void Surface::DrawVerticalLine(int, int, int, uint32_t) {}

void Surface::FillRect(int, int, int, int, uint32_t) {}

// Goes through the virtual line methods, so a kind that overrides those two gets outlines as well.
void Surface::DrawRectOutline(int left, int top, int right, int bottom, uint32_t colour) {
    DrawHorizontalLine(left, right, top, colour);
    DrawHorizontalLine(left, right, bottom, colour);
    DrawVerticalLine(left, top, bottom, colour);
    DrawVerticalLine(right, top, bottom, colour);
}

void Surface::FillRectHalf(int left, int top, int right, int bottom, uint32_t colour) {
    if (!valid || routines.fillHalf == nullptr) {
        return;
    }
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (right <= 0 || bottom <= 0 || left >= width || top >= height) {
        return;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Corners are inclusive, so the last column is width - 1 and the size needs + 1: columns -3 to
    // 4 become 0 to 4, which is 5 pixels.
    right = std::min(right, width - 1);
    bottom = std::min(bottom, height - 1);
    auto* pixels = static_cast<uint8_t*>(Lock(kLockReadWrite));
    if (pixels == nullptr) {
        return;
    }
    BlitRect rect;
    rect.colour = colour;
    rect.width = right - left + 1;
    rect.height = bottom - top + 1;
    rect.destination = pixels + Offset(int64_t{top} * pitch + int64_t{left} * bytesPerPixel);
    rect.destinationSkip = rowLength - rect.width;
    routines.fillHalf(rect);
    Unlock();
}

void Surface::SetPalette(Palette* newPalette) {
    if (newPalette == nullptr) {
        return;
    }
    // The new palette gains its use before the old one loses its own. Setting the same palette
    // again leaves the counts alone but still calls OnPaletteChanged.
    if (newPalette != palette) {
        Palette* previous = palette;
        palette = newPalette;
        palette->AddUse();
        hasPalette = true;
        if (previous != nullptr) {
            previous->ReleaseUse();
        }
    }
    OnPaletteChanged();
}

void Surface::SetPixelChecked(int x, int y, uint32_t pixel) {
    if (!valid || routines.putPixel == nullptr || x < 0 || x >= width || y < 0 || y >= height) {
        return;
    }
    auto* pixels = static_cast<uint8_t*>(Lock(kLockWrite));
    if (pixels == nullptr) {
        return;
    }
    routines.putPixel(pixels + Offset(int64_t{y} * pitch + int64_t{x} * bytesPerPixel), pixel);
    Unlock();
}

// A failed read gives 0, which is also a possible pixel value, so callers cannot tell the two
// apart.
uint32_t Surface::GetPixelChecked(int x, int y) {
    if (!valid || routines.getPixel == nullptr || x < 0 || x >= width || y < 0 || y >= height) {
        return 0;
    }
    const auto* pixels = static_cast<const uint8_t*>(Lock(kLockRead));
    if (pixels == nullptr) {
        return 0;
    }
    const uint32_t pixel =
        routines.getPixel(pixels + Offset(int64_t{y} * pitch + int64_t{x} * bytesPerPixel));
    Unlock();
    return pixel;
}

void Surface::PixelToRgb(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    if (valid && routines.splitColour != nullptr) {
        routines.splitColour(pixel, red, green, blue, palette);
    }
}

uint32_t Surface::RgbToPixel(uint8_t red, uint8_t green, uint8_t blue) const {
    if (!valid || routines.makeColour == nullptr) {
        return 0;
    }
    return routines.makeColour(red, green, blue, palette);
}

bool Surface::DrawConverted(Surface* destination, int x, int y) {
    if (!CanDrawOnto(destination) || bitsPerPixel != 24 || destination->bitsPerPixel != 16) {
        return false;
    }
    BlockRoutine convert = nullptr;
    // The layout comes from the destination itself, not from the global Pixel16Format.
    if (destination->format16 == 1) {
        convert = ConvertRgbTo555;
    } else if (destination->format16 == 2) {
        convert = ConvertRgbTo565;
    } else {
        return false;
    }
    return Blit(*destination, {x, y}, kLockWrite, ClipMode::kNormal, convert);
}

namespace {

// Whether a surface gives its pixels at all, so that a pixel-by-pixel draw does
// not run on reads of 0 or writes that go nowhere.
bool GivesPixels(Surface& surface, int access) {
    if (surface.Lock(access) == nullptr) {
        return false;
    }
    surface.Unlock();
    return true;
}

}  // namespace

bool Surface::DrawPixelwiseWith(Surface* destination, int x, int y, bool skipZero) {
    if (!CanDrawOnto(destination) || !GivesPixels(*this, kLockRead) ||
        !GivesPixels(*destination, kLockWrite)) {
        return false;
    }
    // Pixels that would land outside the destination are refused by its bounds
    // test anyway; only the visible ones are visited.
    const auto firstColumn = static_cast<int>(std::max<int64_t>(0, -int64_t{x}));
    const auto endColumn =
        static_cast<int>(std::min<int64_t>(width, int64_t{destination->width} - x));
    const auto firstRow = static_cast<int>(std::max<int64_t>(0, -int64_t{y}));
    const auto endRow =
        static_cast<int>(std::min<int64_t>(height, int64_t{destination->height} - y));
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            const uint32_t pixel = GetPixelChecked(column, row);
            // Compares the raw source value, so in 8 bits it is index 0 that is left out, whatever
            // colour the palette gives it.
            if (skipZero && pixel == 0) {
                continue;
            }
            // PixelToRgb may leave these untouched, and such a pixel then counts as black.
            uint8_t red = 0;
            uint8_t green = 0;
            uint8_t blue = 0;
            PixelToRgb(pixel, red, green, blue);
            destination->SetPixelChecked(x + column, y + row,
                                         destination->RgbToPixel(red, green, blue));
        }
    }
    return true;
}

bool Surface::DrawPixelwise(Surface* destination, int x, int y) {
    return DrawPixelwiseWith(destination, x, y, true);
}

bool Surface::DrawPixelwiseOpaque(Surface* destination, int x, int y) {
    return DrawPixelwiseWith(destination, x, y, false);
}

}  // namespace velquin
