// The raster routines of every pixel format and the routine set of each format.
// Each routine trusts its record and draws exactly the area it describes.
#pragma once

#include "program/platform/pixels/blit_rect.h"

namespace velquin {

void Copy8(const BlitRect& rect);
void CopyKeyed8(const BlitRect& rect);
void BlendHalf8(const BlitRect& rect);

void Copy16(const BlitRect& rect);
void CopyKeyed16(const BlitRect& rect);
void FillSilhouette16(const BlitRect& rect);
void ReplaceColour16(const BlitRect& rect);

void BlendAlpha555(const BlitRect& rect, int32_t level);
void BlendHalf555(const BlitRect& rect);
void ShadowHalf555(const BlitRect& rect);
void TintHalf555(const BlitRect& rect);
void FillHalf555(const BlitRect& rect);
void WashHalf555(const BlitRect& rect);
void AddSaturate555(const BlitRect& rect);
void SubtractSaturate555(const BlitRect& rect);
void AddColourSaturate555(const BlitRect& rect);
void SubtractColourSaturate555(const BlitRect& rect);

void BlendAlpha565(const BlitRect& rect, int32_t level);
void BlendHalf565(const BlitRect& rect);
void ShadowHalf565(const BlitRect& rect);
void TintHalf565(const BlitRect& rect);
void FillHalf565(const BlitRect& rect);
void WashHalf565(const BlitRect& rect);
void AddSaturate565(const BlitRect& rect);
void SubtractSaturate565(const BlitRect& rect);
void AddColourSaturate565(const BlitRect& rect);
void SubtractColourSaturate565(const BlitRect& rect);

void Copy24(const BlitRect& rect);
void BlendAlpha24(const BlitRect& rect, int32_t level);

void Copy32(const BlitRect& rect);
void CopyKeyed32(const BlitRect& rect);
void BlendAlpha32(const BlitRect& rect, int32_t level);

// Whether the routines that have a copy for the 256-bit vector unit (AVX2) use
// it: when the processor has one, unless it was turned off. Tests turn it off
// to run the base copies on the same machine.
bool WideVectorsInUse();
void AllowWideVectors(bool allowed);

// The routine sets of the formats.
PixelOps PixelOps8();
PixelOps PixelOps555();
PixelOps PixelOps565();
// The 5-6-5 DIB section has the common 16-bit routines and the colour entries only.
PixelOps PixelOps565Dib();
PixelOps PixelOps24();
PixelOps PixelOps32();

}  // namespace velquin
