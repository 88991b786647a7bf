// Row walking shared by the raster routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "program/platform/pixels/blit_rect.h"
#include "program/platform/pixels/pixel_ops.h"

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

// One row of ForEachPixel; source and destination never overlap, which the
// parameters say so that the loop needs no overlap test per row.
template <typename Pixel, typename Op>
void PixelRow(const Pixel* __restrict source, Pixel* __restrict destination, int32_t width,
              Op& op) {
    for (int32_t i = 0; i < width; ++i) {
        destination[i] = op(source[i], destination[i]);
    }
}

// Sets every destination pixel d of the area to op(s, d).
template <typename Pixel, typename Op>
void ForEachPixel(const BlitRect& rect, Op op) {
    const int32_t width = rect.width;
    ForEachRow<sizeof(Pixel), sizeof(Pixel)>(rect, [&](const uint8_t* s, uint8_t* d) {
        PixelRow(reinterpret_cast<const Pixel*>(s), reinterpret_cast<Pixel*>(d), width, op);
    });
}

// Rows at least this long are copied by the library, whose per-call cost is
// small against theirs; shorter rows, as sprites have, are copied in line.
inline constexpr size_t kLibraryCopyBytes = 256;

// Copies a piece of a fixed size, which the compiler turns into a single move.
template <size_t Size>
void CopyPiece(uint8_t* to, const uint8_t* from) {
    std::memcpy(to, from, Size);
}

// Copies whole pieces and then the last piece of the row, which may overlap the
// one before it (source and destination never overlap).
inline void CopyRowBytes(uint8_t* to, const uint8_t* from, size_t count) {
    constexpr size_t kPiece = 16;
    if (count >= kLibraryCopyBytes) {
        std::memcpy(to, from, count);
    } else if (count >= kPiece) {
        for (size_t done = 0; done + kPiece < count; done += kPiece) {
            CopyPiece<kPiece>(to + done, from + done);
        }
        CopyPiece<kPiece>(to + count - kPiece, from + count - kPiece);
    } else if (count >= 8) {
        CopyPiece<8>(to, from);
        CopyPiece<8>(to + count - 8, from + count - 8);
    } else if (count >= 4) {
        CopyPiece<4>(to, from);
        CopyPiece<4>(to + count - 4, from + count - 4);
    } else if (count >= 2) {
        CopyPiece<2>(to, from);
        CopyPiece<2>(to + count - 2, from + count - 2);
    } else if (count == 1) {
        *to = *from;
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

// Routines that run over large areas in every frame (fades, tints, trees and
// sprites) are compiled twice, for the base vector unit and for the 256-bit
// one, and the processor picks at run time. Everything a copy calls is inlined
// into it, so that its loops are vectorised for its own unit.
template <void (*Routine)(const BlitRect&)>
[[gnu::flatten]] void RunOnBaseUnit(const BlitRect& rect) {
    Routine(rect);
}

template <void (*Routine)(const BlitRect&)>
[[gnu::flatten, gnu::target("avx2")]] void RunOnWideUnit(const BlitRect& rect) {
    Routine(rect);
}

template <void (*Routine)(const BlitRect&)>
void OnWidestUnit(const BlitRect& rect) {
    if (WideVectorsInUse()) {
        RunOnWideUnit<Routine>(rect);
    } else {
        RunOnBaseUnit<Routine>(rect);
    }
}

}  // namespace velquin
