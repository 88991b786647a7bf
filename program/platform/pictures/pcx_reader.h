// PCX pictures (8 bits with a palette, or 24 bits in three planes) and the
// PCX run-length coding that sprite frames use without a header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "program/platform/surfaces/surface.h"

namespace velquin {

// The largest picture any reader makes: sides and pixel count.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
bool IsSanePictureSize(int64_t width, int64_t height);

// The header size and the size of the 8-bit palette at the end of the file.
inline constexpr size_t kPcxHeaderSize = 128;
inline constexpr size_t kPcxPaletteSize = 768;

// Whether `size` bytes of coded data (for 1 plane, the 768-byte palette
// included) could decode to the whole picture: to every line of bytesPerLine
// bytes and to every row of width pixels. A count byte and its value write at
// most 63 bytes, any other byte one, so data too short for that cannot belong
// to the picture. Only 1 or 3 planes hold pictures.
bool PcxDataCanFill(uint32_t width, uint32_t height, uint32_t planes, uint32_t bytesPerLine,
                    uint64_t size);

// The readers return a new memory surface owned by the caller, in the
// picture's own depth (8 bits with a Palette, or 24 bits), or null for a
// missing, damaged or unsupported picture. A file that is there but refused
// writes a debug-log line naming it and the reason.
Surface* LoadPcxFile(std::string_view path);
// A whole PCX file held in memory.
Surface* ReadPcx(std::span<const uint8_t> file);

// Coded pixel data without a header: 1 plane -> DecodePcx8 (the coded indices
// followed by the 768-byte palette), 3 planes -> DecodePcx24; else null.
Surface* DecodePcx(const uint8_t* data, int width, int height, int planes, int bytesPerLine,
                   size_t size);
Surface* DecodePcx8(const uint8_t* data, int width, int height, int bytesPerLine, size_t size);
Surface* DecodePcx24(const uint8_t* data, int width, int height, int bytesPerLine, size_t size);

}  // namespace velquin
