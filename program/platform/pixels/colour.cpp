/*
 * Translates between packed pixel values and 8-bit red, green and blue, moves single pixels to and
 * from memory, and converts 24-bit areas to 16-bit ones. The functions keep no state and match the
 * pointer types of the PixelOps table, which is why formats without a palette still take one and
 * ignore it.
 */
#include "program/platform/pixels/colour.h"

#include <cstring>

#include "program/platform/pixels/palette.h"
#include "program/platform/pixels/pixel_rows.h"

namespace velquin {

void SplitColour8(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                  const Palette* palette) {
    // The three outputs stay untouched here, so a caller that may have no palette must set them
    // beforehand.
    if (palette == nullptr) {
        return;
    }
    const PaletteEntry& entry = palette->entries[pixel & 0xFF];
    red = entry.red;
    green = entry.green;
    blue = entry.blue;
}

// Five bits are scaled by 8 with the low bits left zero, so full intensity 31 comes back as 248,
// not 255.
void SplitColour555(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue, const Palette*) {
    red = static_cast<uint8_t>(((pixel >> 10) & 0x1F) * 8);
    green = static_cast<uint8_t>(((pixel >> 5) & 0x1F) * 8);
    blue = static_cast<uint8_t>((pixel & 0x1F) * 8);
}

// Green has six bits and is scaled by 4: its largest value, 63, becomes 252.
void SplitColour565(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue, const Palette*) {
    red = static_cast<uint8_t>(((pixel >> 11) & 0x1F) * 8);
    green = static_cast<uint8_t>(((pixel >> 5) & 0x3F) * 4);
    blue = static_cast<uint8_t>((pixel & 0x1F) * 8);
}

void SplitColour24(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue, const Palette*) {
    red = static_cast<uint8_t>(pixel >> 16);
    green = static_cast<uint8_t>(pixel >> 8);
    blue = static_cast<uint8_t>(pixel);
}

// Without a palette the result is index 0.
uint32_t MakeColour8(uint8_t red, uint8_t green, uint8_t blue, const Palette* palette) {
    return palette != nullptr ? palette->FindNearestColour(red, green, blue) : 0;
}

// The products act as shifts: the mask keeps the top five bits, and 0xF8 * 128 = 0x7C00 fills the
// red field while 0xF8 * 4 = 0x3E0 fills the green one.
uint32_t MakeColour555(uint8_t red, uint8_t green, uint8_t blue, const Palette*) {
    return (red & 0xF8u) * 128 + (green & 0xF8u) * 4 + blue / 8u;
}

// Green keeps six bits here: 0xFC * 8 = 0x7E0, below red's 0xF8 * 256 = 0xF800.
uint32_t MakeColour565(uint8_t red, uint8_t green, uint8_t blue, const Palette*) {
    return (red & 0xF8u) * 256 + (green & 0xFCu) * 8 + blue / 8u;
}

uint32_t MakeColour24(uint8_t red, uint8_t green, uint8_t blue, const Palette*) {
    return uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

void PutPixel8(uint8_t* address, uint32_t pixel) {
    *address = static_cast<uint8_t>(pixel);
}

void PutPixel16(uint8_t* address, uint32_t pixel) {
    const auto value = static_cast<uint16_t>(pixel);
    // Copied as bytes, since the address need not be even; 24-bit pixels often start at odd ones.
    std::memcpy(address, &value, 2);
}

// Writes exactly three bytes, so the next pixel is not touched. On a little-endian machine
// 0x112233 is stored as 33 22 11, the order GetPixel24 reads back.
void PutPixel24(uint8_t* address, uint32_t pixel) {
    PutPixel16(address, pixel);
    address[2] = static_cast<uint8_t>(pixel >> 16);
}

void PutPixel32(uint8_t* address, uint32_t pixel) {
    std::memcpy(address, &pixel, 4);
}

uint32_t GetPixel8(const uint8_t* address) {
    return *address;
}

uint32_t GetPixel16(const uint8_t* address) {
    uint16_t value;
    std::memcpy(&value, address, 2);
    return value;
}

uint32_t GetPixel24(const uint8_t* address) {
    return GetPixel16(address) | uint32_t{address[2]} << 16;
}

uint32_t GetPixel32(const uint8_t* address) {
    uint32_t value;
    std::memcpy(&value, address, 4);
    return value;
}

namespace {

struct Fields16 {
    int redShift;
    int greenShift;
    // Low green bits given up: dropping 3 leaves five bits, dropping 2 leaves six.
    int greenDrop;
};

constexpr Fields16 kFields555{10, 5, 3};
constexpr Fields16 kFields565{11, 5, 2};

void ConvertRgbTo16(const BlitRect& rect, Fields16 fields) {
    // The record's skips are in pixels, so each side is stepped by its own pixel size, 3 and 2
    // bytes.
    ForEachRow<3, 2>(rect, [&](const uint8_t* source, uint8_t* row) {
        auto* destination = reinterpret_cast<uint16_t*>(row);
        for (int32_t i = 0; i < rect.width; ++i) {
            const uint8_t* s = source + 3 * i;
            const uint32_t blue = s[0];
            const uint32_t green = s[1];
            const uint32_t red = s[2];
            // Green 200 becomes 200 >> 3 = 25 in the 555 layout and 200 >> 2 = 50 in 565, both
            // shifted up by 5.
            destination[i] =
                static_cast<uint16_t>((red >> 3) << fields.redShift |
                                      (green >> fields.greenDrop) << fields.greenShift | blue >> 3);
        }
    });
}

}  // namespace

void ConvertRgbTo555(const BlitRect& rect) {
    ConvertRgbTo16(rect, kFields555);
}

void ConvertRgbTo565(const BlitRect& rect) {
    ConvertRgbTo16(rect, kFields565);
}

}  // namespace velquin
