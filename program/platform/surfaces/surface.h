// A picture in one pixel format and every way of drawing it onto another.
#pragma once

#include <cstdint>

#include "program/platform/pixels/blit_rect.h"

namespace velquin {

class Palette;
struct BitmapInfo;

// The one 16-bit layout of every 16-bit surface: 1 = 5-5-5, 2 = 5-6-5. The
// screen sets it when its back surface is made; 16-bit factories read it.
extern int32_t Pixel16Format;

enum SurfaceKind : int32_t {
    kNoKind = 0,
    kMemoryKind = 1,
    kDibSectionKind = 2,
    kDirectDrawKind = 3
};

// Lock access.
enum : int {
    kLockReadWrite = 0,
    kLockRead = 1,
    kLockWrite = 2,
};

// Draw flags: bit 0 forces the converting paths even when the depths agree.
enum : int { kDrawConvert = 1 };

// Colours handed to the operations are pixel values of the surface written to
// (for draws: the destination), as RgbToPixel makes them. Colour 0 is
// transparent for every transparent draw. Draws are asked of the source and
// answer whether they drew.
class Surface {
  public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    virtual ~Surface();
    virtual int32_t GetSizeInBytes() const;
    // The bitmap header of a DIB section; null for the other kinds.
    virtual const BitmapInfo* GetBitmapInfo() const { return nullptr; }
    virtual int32_t GetKind() const { return kind; }
    virtual int32_t Reserved4() const { return 0; }
    // The address of pixel (0, 0), or null; each success is followed by one Unlock.
    virtual void* Lock(int access);
    virtual void Unlock() {}

    // With the picture's top-left corner at (x, y) of the destination, or its
    // centre when centred.
    virtual bool Draw(Surface* destination, int x, int y, bool centred, int flags);
    virtual bool DrawTransparent(Surface* destination, int x, int y, bool centred, int flags);
    virtual bool DrawSilhouette(Surface* destination, int x, int y, bool centred, uint32_t colour);
    virtual bool DrawRecoloured(Surface* destination, int x, int y, bool centred,
                                uint32_t fromColour, uint32_t toColour);
    // Level 0-255 of the source's weight.
    virtual bool DrawAlpha(Surface* destination, int x, int y, bool centred, int level);
    virtual bool DrawMasked(Surface* destination, int x, int y, bool centred, Surface* mask);
    virtual bool DrawHalf(Surface* destination, int x, int y, bool centred);
    virtual bool DrawTinted(Surface* destination, int x, int y, bool centred, uint32_t colour);
    virtual bool DrawShadow(Surface* destination, int x, int y, bool centred);
    // Nearest-neighbour scaling into a rectangle that must lie inside the destination.
    virtual bool DrawStretched(Surface* destination, int x, int y, int width, int height);
    virtual bool DrawWashed(Surface* destination, int x, int y, bool centred, uint32_t colour);
    virtual bool DrawAdditive(Surface* destination, int x, int y, bool centred);
    virtual bool DrawSubtractive(Surface* destination, int x, int y, bool centred);
    // As DrawAdditive and DrawSubtractive (not centred) of a surface that holds
    // `colour` in every pixel; where the format has the routines for one
    // colour, only the destination is read.
    bool DrawAdditiveOfColour(Surface* destination, int x, int y, uint32_t colour);
    bool DrawSubtractiveOfColour(Surface* destination, int x, int y, uint32_t colour);
    // Upside down: source row 0 lands on the lowest destination row of the area.
    virtual bool DrawReflected(Surface* destination, int x, int y, bool centred);
    virtual bool DrawTransparentReflected(Surface* destination, int x, int y, bool centred);
    virtual bool DrawHalfReflected(Surface* destination, int x, int y, bool centred);
    virtual bool DrawAtOrigin(Surface* destination);

    // Compiled sprites are not built on this platform: the draws take the copy paths.
    virtual bool CompileSprite(bool transparent);
    virtual bool IsCompiled() const { return compiledOpaque || compiledTransparent; }
    virtual bool IsCompiledOpaque() const { return compiledOpaque; }
    virtual bool IsCompiledTransparent() const { return compiledTransparent; }
    virtual void FreeCompiledSprite();

    // Primitives into this surface; corners and line ends are inclusive.
    virtual void Clear(uint32_t colour);
    virtual void DrawLine(int x1, int y1, int x2, int y2, uint32_t colour);
    virtual void DrawHorizontalLine(int x1, int x2, int y, uint32_t colour);
    virtual void DrawVerticalLine(int x, int y1, int y2, uint32_t colour);
    virtual void DrawRectOutline(int left, int top, int right, int bottom, uint32_t colour);
    virtual void FillRect(int left, int top, int right, int bottom, uint32_t colour);
    // Halves the area and adds half the colour (16 bits only).
    virtual void FillRectHalf(int left, int top, int right, int bottom, uint32_t colour);

    virtual Palette* GetPalette() const { return palette; }
    // Shares the palette by use count; the previous one is released.
    virtual void SetPalette(Palette* newPalette);
    virtual void OnPaletteChanged() {}

    // Single pixels; outside the surface a write is ignored and a read gives 0.
    void SetPixelChecked(int x, int y, uint32_t pixel);
    uint32_t GetPixelChecked(int x, int y);
    // Leaves the outputs unchanged when the format cannot split (8 bits without palette).
    void PixelToRgb(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    uint32_t RgbToPixel(uint8_t red, uint8_t green, uint8_t blue) const;

    // Fill `rect` for drawing this surface at (x, y) of `destination`, whose lock
    // gave `destinationPixels`; the position must overlap the destination. This
    // surface is locked for reading on success. False when there is nothing to
    // draw or the lock gives nothing (then nothing stays locked).
    bool ClipBlit(const Surface& destination, uint8_t* destinationPixels, int x, int y,
                  BlitRect& rect);
    bool ClipReflected(const Surface& destination, uint8_t* destinationPixels, int x, int y,
                       BlitRect& rect);

    // The per-pixel conversions between formats, through red, green and blue;
    // false when either surface gives no pixels.
    bool DrawPixelwise(Surface* destination, int x, int y);
    bool DrawPixelwiseOpaque(Surface* destination, int x, int y);
    // The 24-to-16-bit block conversion; false when it does not apply.
    bool DrawConverted(Surface* destination, int x, int y);

    int32_t kind = kNoKind;
    int32_t format16 = 0;
    bool valid = false;
    void* compiledCode = nullptr;
    bool compiledOpaque = false;
    bool compiledTransparent = false;
    Palette* palette = nullptr;
    PixelOps routines;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t bytesPerPixel = 0;
    int32_t rowLength = 0;
    int32_t pitch = 0;
    bool hasPalette = false;

  protected:
    // The draws of the kinds that keep their pixels in memory (memory, DIB section, view).
    bool DrawFromMemory(Surface* destination, int x, int y, bool centred, int flags);
    bool DrawTransparentFromMemory(Surface* destination, int x, int y, bool centred, int flags);
    bool DrawSilhouetteFromMemory(Surface* destination, int x, int y, bool centred,
                                  uint32_t colour);

  private:
    struct Placement {
        int x;
        int y;
    };
    enum class ClipMode { kNormal, kReflected };

    // Defined here so that every draw inlines them.
    bool CanDrawOnto(const Surface* destination) const {
        return valid && destination != nullptr && destination->valid;
    }
    // Applies centring and rejects positions that miss the destination.
    bool Place(const Surface& destination, int x, int y, bool centred, Placement& at) const {
        int64_t left = x;
        int64_t top = y;
        if (centred) {
            left -= width >> 1;
            top -= height >> 1;
        }
        if (left >= destination.width || left + width <= 0 || top >= destination.height ||
            top + height <= 0) {
            return false;
        }
        at = {static_cast<int>(left), static_cast<int>(top)};
        return true;
    }
    bool HasSameDepth(const Surface& destination) const {
        return bitsPerPixel == destination.bitsPerPixel;
    }
    template <typename Routine>
    bool Blit(Surface& destination, Placement at, int access, ClipMode mode, Routine&& routine);
    template <typename Routine, typename Fallback>
    bool DrawWithRoutine(Surface* destination, int x, int y, bool centred, bool hasRoutine,
                         int access, ClipMode mode, Routine&& routine, Fallback&& fallback);
    bool DrawPixelwiseWith(Surface* destination, int x, int y, bool skipZero);
    bool DrawHalfWith(Surface* destination, int x, int y, bool centred, ClipMode mode);
    using Saturating = bool (Surface::*)(Surface* destination, int x, int y, bool centred);
    bool DrawOfColour(Surface* destination, int x, int y, uint32_t colour, BlockRoutine routine,
                      Saturating plain);
};

// A memory surface of the depth (8, 16, 24 or 32); null for another depth or a
// 16-bit request while Pixel16Format is neither 1 nor 2. The surface may be
// invalid (no pixels, for a size that cannot be held); callers test it.
Surface* CreateMemorySurface(int width, int height, int bitsPerPixel);

}  // namespace velquin
