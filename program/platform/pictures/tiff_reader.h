// Uncompressed 24-bit TIFF pictures, little-endian ("II") only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "program/platform/surfaces/surface.h"

namespace velquin {

// A new 24-bit memory surface owned by the caller, or null for a missing,
// damaged or unsupported picture.
Surface* LoadTiffFile(std::string_view path);
// A whole TIFF file held in memory.
Surface* ReadTiff(std::span<const uint8_t> file);

}  // namespace velquin
