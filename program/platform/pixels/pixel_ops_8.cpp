// The 8-bit raster routines.

#include "program/platform/pixels/pixel_ops.h"
#include "program/platform/pixels/pixel_rows.h"

namespace velquin {

namespace {

// The keyed 8-bit routines work on groups of four pixels: a narrower area is left alone.
constexpr int32_t kSmallestGroupedWidth = 4;

}  // namespace

void Copy8(const BlitRect& rect) {
    CopyArea<1>(rect);
}

void CopyKeyed8(const BlitRect& rect) {
    if (rect.width < kSmallestGroupedWidth) {
        return;
    }
    ForEachPixel<uint8_t>(rect, [](uint8_t s, uint8_t d) { return s != 0 ? s : d; });
}

void BlendHalf8(const BlitRect& rect) {
    const uint8_t* table = rect.blendTable;
    if (table == nullptr || rect.width < kSmallestGroupedWidth) {
        return;
    }
    ForEachPixel<uint8_t>(
        rect, [table](uint8_t s, uint8_t d) { return s != 0 ? table[d * 256 + s] : d; });
}

}  // namespace velquin
