// The record every block routine receives and the per-format routine table.
#pragma once

#include <cstdint>

namespace velquin {

class Palette;

// One clipped area to process. Skips are in pixels, added after each row beyond
// the width; a negative destination skip walks upwards (reflected draws).
struct BlitRect {
    const uint8_t* source = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t sourceSkip = 0;
    uint8_t* destination = nullptr;
    int32_t destinationSkip = 0;
    // A pixel value in the destination format (also the fill colour of FillHalf).
    uint32_t colour = 0;
    uint32_t keyColour = 0;
    // The 256 x 256 half-blend table of the 8-bit half blend.
    const uint8_t* blendTable = nullptr;
};

using BlockRoutine = void (*)(const BlitRect& rect);
using MaskedRoutine = void (*)(const BlitRect& rect, const uint8_t* mask, int32_t maskSkip);
using AlphaRoutine = void (*)(const BlitRect& rect, int32_t level);
using SplitColourRoutine = void (*)(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                                    const Palette* palette);
using MakeColourRoutine = uint32_t (*)(uint8_t red, uint8_t green, uint8_t blue,
                                       const Palette* palette);
using PutPixelRoutine = void (*)(uint8_t* address, uint32_t pixel);
using GetPixelRoutine = uint32_t (*)(const uint8_t* address);

// A surface's raster routines, chosen once for its format; a null entry means the
// format has no such routine.
struct PixelOps {
    BlockRoutine copy = nullptr;
    BlockRoutine copyKeyed = nullptr;
    BlockRoutine fillSilhouette = nullptr;
    BlockRoutine replaceColour = nullptr;
    MaskedRoutine maskedCopy = nullptr;
    AlphaRoutine blendAlpha = nullptr;
    BlockRoutine blendHalf = nullptr;
    BlockRoutine tintHalf = nullptr;
    BlockRoutine fillHalf = nullptr;
    BlockRoutine shadowHalf = nullptr;
    BlockRoutine washHalf = nullptr;
    BlockRoutine addSaturate = nullptr;
    BlockRoutine subtractSaturate = nullptr;
    // The same with a source of the record's colour in every pixel.
    BlockRoutine addColourSaturate = nullptr;
    BlockRoutine subtractColourSaturate = nullptr;
    SplitColourRoutine splitColour = nullptr;
    MakeColourRoutine makeColour = nullptr;
    PutPixelRoutine putPixel = nullptr;
    GetPixelRoutine getPixel = nullptr;
};

}  // namespace velquin
