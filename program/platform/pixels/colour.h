// Pixel values to colours and back, single-pixel access, and the 24-to-16-bit
// conversion, per pixel format.
#pragma once

#include <cstdint>

#include "program/platform/pixels/blit_rect.h"

namespace velquin {

class Palette;

// Without a palette the outputs are left unchanged.
void SplitColour8(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                  const Palette* palette);
void SplitColour555(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                    const Palette* palette);
void SplitColour565(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                    const Palette* palette);
// Also serves 32 bits.
void SplitColour24(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                   const Palette* palette);

// The nearest palette entry; 0 without a palette.
uint32_t MakeColour8(uint8_t red, uint8_t green, uint8_t blue, const Palette* palette);
uint32_t MakeColour555(uint8_t red, uint8_t green, uint8_t blue, const Palette* palette);
uint32_t MakeColour565(uint8_t red, uint8_t green, uint8_t blue, const Palette* palette);
// Also serves 32 bits.
uint32_t MakeColour24(uint8_t red, uint8_t green, uint8_t blue, const Palette* palette);

void PutPixel8(uint8_t* address, uint32_t pixel);
void PutPixel16(uint8_t* address, uint32_t pixel);
// Bits 0-15 at the address, bits 16-23 at address + 2.
void PutPixel24(uint8_t* address, uint32_t pixel);
void PutPixel32(uint8_t* address, uint32_t pixel);
uint32_t GetPixel8(const uint8_t* address);
uint32_t GetPixel16(const uint8_t* address);
uint32_t GetPixel24(const uint8_t* address);
uint32_t GetPixel32(const uint8_t* address);

// Converts every pixel of a clipped area from 24 bits (source skip in 3-byte
// pixels) to 16 bits (destination skip in 2-byte pixels), 0 included.
void ConvertRgbTo555(const BlitRect& rect);
void ConvertRgbTo565(const BlitRect& rect);

}  // namespace velquin
