// Uncompressed 24-bit TIFF pictures (three 8-bit samples side by side),
// little-endian ("II") only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "program/platform/surfaces/surface.h"

namespace velquin {

// A new 24-bit memory surface owned by the caller, or null for a missing,
// damaged or unsupported picture; a refused picture writes a debug-log line
// with the file's name and the reason.
Surface* LoadTiffFile(std::string_view path);
// A whole TIFF file held in memory, named for the log.
Surface* ReadTiff(std::span<const uint8_t> file, std::string_view name);

}  // namespace velquin
