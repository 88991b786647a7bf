// Small pictures and plain per-channel models for the pixel and surface tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "program/platform/pixels/blit_rect.h"

namespace velquin::testing {

// A 16-bit layout as three channels, for models written channel by channel.
struct Layout16 {
    int redShift;
    int redBits;
    int greenShift;
    int greenBits;
    int blueBits;
};

inline constexpr Layout16 kModel555{10, 5, 5, 5, 5};
inline constexpr Layout16 kModel565{11, 5, 5, 6, 5};

struct Channels {
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

inline Channels SplitModel(uint32_t pixel, const Layout16& layout) {
    return {(pixel >> layout.redShift) & ((1u << layout.redBits) - 1),
            (pixel >> layout.greenShift) & ((1u << layout.greenBits) - 1),
            pixel & ((1u << layout.blueBits) - 1)};
}

inline uint16_t JoinModel(Channels c, const Layout16& layout) {
    return static_cast<uint16_t>(c.red << layout.redShift | c.green << layout.greenShift | c.blue);
}

// Every channel halved on its own.
inline uint16_t HalfModel(uint32_t pixel, const Layout16& layout) {
    const Channels c = SplitModel(pixel, layout);
    return JoinModel({c.red / 2, c.green / 2, c.blue / 2}, layout);
}

inline uint16_t AddHalvesModel(uint32_t a, uint32_t b, const Layout16& layout) {
    const Channels x = SplitModel(HalfModel(a, layout), layout);
    const Channels y = SplitModel(HalfModel(b, layout), layout);
    return JoinModel({x.red + y.red, x.green + y.green, x.blue + y.blue}, layout);
}

// A source and a destination buffer with the area to process at (1, 1) of
// each (or at other columns), inside rows longer than the area, so skips and the untouched border
// are both exercised.
struct Area {
    int bytes;
    int width;
    int height;
    int sourceColumn;
    int destinationColumn;
    int sourceRowLength;
    int destinationRowLength;
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;

    // The area starts at row 1 and at the given column of each buffer.
    Area(int bytesPerPixel, int w, int h, std::mt19937& random, int sourceAt = 1,
         int destinationAt = 1)
        : bytes(bytesPerPixel),
          width(w),
          height(h),
          sourceColumn(sourceAt),
          destinationColumn(destinationAt),
          sourceRowLength(w + sourceAt + 2),
          destinationRowLength(w + destinationAt + 1),
          source(static_cast<size_t>(sourceRowLength) * (h + 2) * bytesPerPixel),
          destination(static_cast<size_t>(destinationRowLength) * (h + 2) * bytesPerPixel) {
        for (auto& byte : source) {
            byte = static_cast<uint8_t>(random());
        }
        for (auto& byte : destination) {
            byte = static_cast<uint8_t>(random());
        }
    }

    size_t SourceIndex(int x, int y) const {
        return (static_cast<size_t>(y + 1) * sourceRowLength + x + sourceColumn) * bytes;
    }
    size_t DestinationIndex(int x, int y) const {
        return (static_cast<size_t>(y + 1) * destinationRowLength + x + destinationColumn) * bytes;
    }

    BlitRect Rect() {
        BlitRect rect;
        rect.source = source.data() + SourceIndex(0, 0);
        rect.width = width;
        rect.height = height;
        rect.sourceSkip = sourceRowLength - width;
        rect.destination = destination.data() + DestinationIndex(0, 0);
        rect.destinationSkip = destinationRowLength - width;
        return rect;
    }

    uint32_t SourcePixel(int x, int y) const { return Read(source, SourceIndex(x, y)); }
    uint32_t DestinationPixel(int x, int y) const {
        return Read(destination, DestinationIndex(x, y));
    }
    void SetSourcePixel(int x, int y, uint32_t value) { Write(source, SourceIndex(x, y), value); }
    void SetDestinationPixel(int x, int y, uint32_t value) {
        Write(destination, DestinationIndex(x, y), value);
    }

    // Makes about one source pixel in `every` zero, for transparency.
    void SprinkleZeros(std::mt19937& random, int every) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (random() % every == 0) {
                    SetSourcePixel(x, y, 0);
                }
            }
        }
    }

    uint32_t Read(const std::vector<uint8_t>& buffer, size_t at) const {
        uint32_t value = 0;
        std::memcpy(&value, buffer.data() + at, bytes);
        return value;
    }
    void Write(std::vector<uint8_t>& buffer, size_t at, uint32_t value) const {
        std::memcpy(buffer.data() + at, &value, bytes);
    }
};

}  // namespace velquin::testing
