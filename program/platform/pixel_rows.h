// Row walking shared by the raster routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "program/platform/blit_rect.h"

namespace velquin {

// Calls row(source row, destination row) for each row of the record, as byte
// addresses. Addresses advance only between rows, so they never leave the area.
template <int SourceBytes, int DestinationBytes, typename Row>
void ForEachRow(const BlitRect& rect, Row&& row) {
    const uint8_t* source = rect.source;
    uint8_t* destination = rect.destination;
    const ptrdiff_t sourceStep = ptrdiff_t{rect.width + rect.sourceSkip} * SourceBytes;
    const ptrdiff_t destinationStep =
        ptrdiff_t{rect.width + rect.destinationSkip} * DestinationBytes;
    for (int32_t y = 0; y < rect.height; ++y) {
        row(source, destination);
        if (y + 1 < rect.height) {
            source += sourceStep;
            destination += destinationStep;
        }
    }
}

// The same for routines that read no source.
template <int DestinationBytes, typename Row>
void ForEachDestinationRow(const BlitRect& rect, Row&& row) {
    uint8_t* destination = rect.destination;
    const ptrdiff_t step = ptrdiff_t{rect.width + rect.destinationSkip} * DestinationBytes;
    for (int32_t y = 0; y < rect.height; ++y) {
        row(destination);
        if (y + 1 < rect.height) {
            destination += step;
        }
    }
}

// Sets every destination pixel d of the area to op(s, d).
template <typename Pixel, typename Op>
void ForEachPixel(const BlitRect& rect, Op op) {
    ForEachRow<sizeof(Pixel), sizeof(Pixel)>(rect, [&](const uint8_t* s, uint8_t* d) {
        const auto* __restrict source = reinterpret_cast<const Pixel*>(s);
        auto* __restrict destination = reinterpret_cast<Pixel*>(d);
        for (int32_t i = 0; i < rect.width; ++i) {
            destination[i] = op(source[i], destination[i]);
        }
    });
}

// Rows at least this long are copied by the library, whose per-call cost is
// small against theirs; shorter rows, as sprites have, are copied in line.
inline constexpr size_t kLibraryCopyBytes = 256;

inline void CopyRowBytes(uint8_t* to, const uint8_t* from, size_t count) {
    if (count >= kLibraryCopyBytes) {
        std::memcpy(to, from, count);
        return;
    }
    struct Chunk {
        uint8_t bytes[16];
    };
    size_t done = 0;
    for (; done + sizeof(Chunk) <= count; done += sizeof(Chunk)) {
        Chunk chunk;
        std::memcpy(&chunk, from + done, sizeof chunk);
        std::memcpy(to + done, &chunk, sizeof chunk);
    }
    for (; done < count; ++done) {
        to[done] = from[done];
    }
}

// A plain copy of the area; one copy when the rows of both sides are contiguous.
template <int Bytes>
void CopyArea(const BlitRect& rect) {
    const size_t rowBytes = static_cast<size_t>(rect.width) * Bytes;
    if (rect.sourceSkip == 0 && rect.destinationSkip == 0) {
        std::memcpy(rect.destination, rect.source, rowBytes * static_cast<size_t>(rect.height));
        return;
    }
    ForEachRow<Bytes, Bytes>(rect, [rowBytes](const uint8_t* source, uint8_t* destination) {
        CopyRowBytes(destination, source, rowBytes);
    });
}

}  // namespace velquin
