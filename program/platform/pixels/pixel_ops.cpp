// The routine set of each pixel format.
#include "program/platform/pixels/pixel_ops.h"

#include "program/platform/pixels/colour.h"

namespace velquin {

namespace {

// Plain shared state, read each time a routine picks its copy, so a change takes effect from the
// next call on.
bool wideVectorsAllowed = true;

bool HasWideVectors() {
    // The processor is asked once, on first use; later calls read the stored answer.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// These six entries don't depend on how the channels are laid out within the 16 bits, so 5-5-5 and
// 5-6-5 share them.
PixelOps Common16() {
    PixelOps ops;
    ops.copy = Copy16;
    ops.copyKeyed = CopyKeyed16;
    ops.fillSilhouette = FillSilhouette16;
    ops.replaceColour = ReplaceColour16;
    ops.putPixel = PutPixel16;
    ops.getPixel = GetPixel16;
    return ops;
}

}  // namespace

bool WideVectorsInUse() {
    // Allowing wide vectors can't force them on: a processor without AVX2 still gets the base
    // copies.
    return wideVectorsAllowed && HasWideVectors();
}

void AllowWideVectors(bool allowed) {
    wideVectorsAllowed = allowed;
}

PixelOps PixelOps8() {
    PixelOps ops;
    ops.copy = Copy8;
    ops.copyKeyed = CopyKeyed8;
    // The 8-bit blend looks its result up in the record's blend table and draws nothing when that
    // is null.
    ops.blendHalf = BlendHalf8;
    ops.splitColour = SplitColour8;
    ops.makeColour = MakeColour8;
    ops.putPixel = PutPixel8;
    ops.getPixel = GetPixel8;
    return ops;
}

PixelOps PixelOps555() {
    // Starts from the shared set and adds what depends on channel positions, such as halving masks
    // and carry bits.
    PixelOps ops = Common16();
    ops.splitColour = SplitColour555;
    ops.makeColour = MakeColour555;
    ops.blendAlpha = BlendAlpha555;
    ops.blendHalf = BlendHalf555;
    ops.tintHalf = TintHalf555;
    ops.fillHalf = FillHalf555;
    ops.shadowHalf = ShadowHalf555;
    ops.washHalf = WashHalf555;
    ops.addSaturate = AddSaturate555;
    ops.subtractSaturate = SubtractSaturate555;
    ops.addColourSaturate = AddColourSaturate555;
    ops.subtractColourSaturate = SubtractColourSaturate555;
    return ops;
}

PixelOps PixelOps565() {
    // Extends the smaller 5-6-5 set with ten blending routines, so a change to PixelOps565Dib also
    // reaches this one.
    PixelOps ops = PixelOps565Dib();
    ops.blendAlpha = BlendAlpha565;
    ops.blendHalf = BlendHalf565;
    ops.tintHalf = TintHalf565;
    ops.fillHalf = FillHalf565;
    ops.shadowHalf = ShadowHalf565;
    ops.washHalf = WashHalf565;
    ops.addSaturate = AddSaturate565;
    ops.subtractSaturate = SubtractSaturate565;
    ops.addColourSaturate = AddColourSaturate565;
    ops.subtractColourSaturate = SubtractColourSaturate565;
    return ops;
}

PixelOps PixelOps565Dib() {
    PixelOps ops = Common16();
    ops.splitColour = SplitColour565;
    ops.makeColour = MakeColour565;
    return ops;
}

PixelOps PixelOps24() {
    // Entries not assigned here, the keyed copy among them, stay as PixelOps initialises them, so
    // a new routine for this format must be added to this list.
    PixelOps ops;
    ops.copy = Copy24;
    ops.blendAlpha = BlendAlpha24;
    ops.splitColour = SplitColour24;
    ops.makeColour = MakeColour24;
    ops.putPixel = PutPixel24;
    ops.getPixel = GetPixel24;
    return ops;
}

PixelOps PixelOps32() {
    PixelOps ops;
    ops.copy = Copy32;
    ops.copyKeyed = CopyKeyed32;
    ops.blendAlpha = BlendAlpha32;
    // Colour conversion is shared with 24 bits; only the pixel access and raster routines differ,
    // as they depend on the pixel's size.
    ops.splitColour = SplitColour24;
    ops.makeColour = MakeColour24;
    ops.putPixel = PutPixel32;
    ops.getPixel = GetPixel32;
    return ops;
}

}  // namespace velquin
