// Row walking shared by the raster routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "program/platform/blit_rect.h"

namespace velquin {

// Calls row(source row, destination row) for each row of the record, as byte
// addresses. Addresses advance only between rows, so they never leave the area.
template <int SourceBytes, int DestinationBytes, typename Row>
void ForEachRow(const BlitRect& rect, Row&& row) {
    const uint8_t* source = rect.source;
    uint8_t* destination = rect.destination;
    const ptrdiff_t sourceStep = ptrdiff_t{rect.width + rect.sourceSkip} * SourceBytes;
    const ptrdiff_t destinationStep = ptrdiff_t{rect.width + rect.destinationSkip} * DestinationBytes;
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

}  // namespace velquin
