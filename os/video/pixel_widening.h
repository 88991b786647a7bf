// Widening 16-bit pixels to the 32-bit 0x00RRGGBB pixels of a desktop window.
//
// A window without hardware acceleration shows 32-bit pixels; widening a row
// here, in one pass the compiler can vectorise, costs a fraction of SDL's
// general conversion, which reads and writes each pixel through its format.
#pragma once

#include <cstdint>

namespace os {

// Each channel's top bits are repeated into its low bits: its value scaled
// to 0..255 and rounded, so white stays white. The top byte is 0.
void WidenRgb565(const uint16_t* source, uint32_t* target, int count);
// Bit 15 of a 5-5-5 pixel is ignored.
void WidenRgb555(const uint16_t* source, uint32_t* target, int count);

}  // namespace os
