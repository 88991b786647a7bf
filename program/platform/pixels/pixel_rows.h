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

// Copies a row of `count` bytes, at least one piece long, in whole pieces and
// then the last piece of the row, which may overlap the one before it (source
// and destination never overlap).
template <size_t Piece>
void CopyRowInPieces(uint8_t* to, const uint8_t* from, size_t count) {
    for (size_t done = 0; done + Piece < count; done += Piece) {
        CopyPiece<Piece>(to + done, from + done);
    }
    CopyPiece<Piece>(to + count - Piece, from + count - Piece);
}

// Copies each row of the area in pieces of one size: the size is chosen once
// for the area, so that the row loop of a small picture, a tile or a sprite,
// has no branch on it.
template <int Bytes, size_t Piece>
void CopyRowsInPieces(const BlitRect& rect, size_t rowBytes) {
    if (rowBytes == Piece) {
        ForEachRow<Bytes, Bytes>(rect, [](const uint8_t* source, uint8_t* destination) {
            CopyPiece<Piece>(destination, source);
        });
        return;
    }
    ForEachRow<Bytes, Bytes>(rect, [rowBytes](const uint8_t* source, uint8_t* destination) {
        CopyRowInPieces<Piece>(destination, source, rowBytes);
    });
}

// A plain copy of the area; one copy when the rows of both sides are contiguous.
template <int Bytes>
void CopyArea(const BlitRect& rect) {
    const size_t rowBytes = static_cast<size_t>(rect.width) * Bytes;
    if (rect.sourceSkip == 0 && rect.destinationSkip == 0) {
        std::memcpy(rect.destination, rect.source, rowBytes * static_cast<size_t>(rect.height));
    } else if (rowBytes >= kLibraryCopyBytes) {
        ForEachRow<Bytes, Bytes>(rect, [rowBytes](const uint8_t* source, uint8_t* destination) {
            std::memcpy(destination, source, rowBytes);
        });
    } else if (rowBytes >= 32) {
        CopyRowsInPieces<Bytes, 32>(rect, rowBytes);
    } else if (rowBytes >= 16) {
        CopyRowsInPieces<Bytes, 16>(rect, rowBytes);
    } else if (rowBytes >= 8) {
        CopyRowsInPieces<Bytes, 8>(rect, rowBytes);
    } else if (rowBytes >= 4) {
        CopyRowsInPieces<Bytes, 4>(rect, rowBytes);
    } else if (rowBytes >= 2) {
        CopyRowsInPieces<Bytes, 2>(rect, rowBytes);
    } else if (rowBytes == 1) {
        CopyRowsInPieces<Bytes, 1>(rect, rowBytes);
    }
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
