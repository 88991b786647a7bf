// The private block of a map warp: an invisible rectangle that sends what
// enters it to another map. The player reads the destination from it at
// fixed byte positions, so every field keeps its width and place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velquin {

// The names a map warp goes by; a player takes a warp only from an object
// that has both and a block of at least sizeof(MapWarpData).
inline constexpr const char* kWarpClass = "Warp";
inline constexpr const char* kMapWarpInstance = "MapWarp";

struct MapWarpData {
    int32_t x;               // 0: the rectangle, map pixels
    int32_t y;               // 4
    int32_t width;           // 8
    int32_t height;          // 12
    int32_t layer;           // 16: the layer the rectangle is on
    uint32_t destMap;        // 20: name handle of the destination map file
    int32_t destX;           // 24: where what passes arrives
    int32_t destY;           // 28
    int32_t destLayer;       // 32
    int32_t flags;           // 36: 0 to 3 the facing given to what passes; else none
    uint32_t reservedImage;  // 40: released with the warp when set
};

static_assert(std::is_standard_layout_v<MapWarpData> && std::is_trivially_copyable_v<MapWarpData>);
static_assert(sizeof(MapWarpData) == 44, "the warp's block has a fixed layout");
static_assert(offsetof(MapWarpData, layer) == 16 && offsetof(MapWarpData, destMap) == 20 &&
              offsetof(MapWarpData, destX) == 24 && offsetof(MapWarpData, destY) == 28 &&
              offsetof(MapWarpData, destLayer) == 32 && offsetof(MapWarpData, flags) == 36 &&
              offsetof(MapWarpData, reservedImage) == 40);

}  // namespace velquin
