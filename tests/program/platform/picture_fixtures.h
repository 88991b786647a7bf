// Small pictures for the reader, sprite set, cache and display tests, written
// to files with the tools' writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program/platform/pixels/palette.h"
#include "program/platform/surfaces/surface.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/platform/surface_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

using tools::Bytes;
using tools::IndexedPicture;
using tools::RgbPicture;

// Distinct colours per pixel, none of them 0 unless `withZeros`.
inline RgbPicture RgbPattern(int width, int height, uint8_t seed = 1) {
    // With seed 1 the first pixel is 1, 0xC0, 254 and the second 4, 0xC1, 253. The casts wrap sums
    // above 255.
    RgbPicture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        picture.rgb.push_back(static_cast<uint8_t>(seed + 3 * i));
        // Green runs from 0xC0 to 0xE7. PCX reads a byte with both top bits set as a run count, so
        // a writer must code such a value as a run even when it stands alone. Green is also never
        // 0, which keeps a written pixel apart from a cleared one.
        picture.rgb.push_back(static_cast<uint8_t>(0xC0 + i % 40));  // run marks as data
        picture.rgb.push_back(static_cast<uint8_t>(255 - seed - i));
    }
    return picture;
}

// Indices with runs and values of 0xC0 and above, and a palette of distinct entries.
inline IndexedPicture IndexedPattern(int width, int height) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) {
        // Four of every seven indices are 0xC5, which gives runs. The other three vary: pixels 4,
        // 5 and 6 are 116, 145 and 174.
        picture.indices.push_back(static_cast<uint8_t>(i % 7 < 4 ? 0xC5 : (i * 29) % 256));
    }
    for (int i = 0; i < 256; ++i) {
        // The first byte is the entry's own number, so no two entries are equal and a palette read
        // from the wrong place shows up.
        picture.palette[3 * i] = static_cast<uint8_t>(i);
        picture.palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        picture.palette[3 * i + 2] = static_cast<uint8_t>(i * 7);
    }
    return picture;
}

// The 24-bit pixel value of picture pixel i: red high, blue low.
inline uint32_t RgbValue(const RgbPicture& picture, int i) {
    // Pixels are counted row by row without padding, three bytes each.
    const uint8_t* p = &picture.rgb[static_cast<size_t>(i) * 3];
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

inline std::vector<uint32_t> ExpectedPixels(const RgbPicture& picture) {
    std::vector<uint32_t> pixels;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        pixels.push_back(RgbValue(picture, i));
    }
    return pixels;
}

// A pixel of an 8-bit surface is its palette index, so the indices are only widened and the
// palette is left to HasPalette.
inline std::vector<uint32_t> ExpectedPixels(const IndexedPicture& picture) {
    return {picture.indices.begin(), picture.indices.end()};
}

// Stops at the first entry that differs and names it. The unused byte must be 0 as well.
inline ::testing::AssertionResult HasPalette(const Surface& surface,
                                             const IndexedPicture& picture) {
    if (surface.palette == nullptr) {
        return ::testing::AssertionFailure() << "no palette";
    }
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = surface.palette->entries[i];
        if (entry.red != picture.palette[3 * i] || entry.green != picture.palette[3 * i + 1] ||
            entry.blue != picture.palette[3 * i + 2] || entry.unused != 0) {
            return ::testing::AssertionFailure() << "palette entry " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::string AsText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Overwrites four bytes in place, low byte first: 0x01020304 becomes 04 03 02 01. The buffer must
// already reach past at + 3, since nothing here makes it grow.
inline void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void PutU16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace velquin::testing
