// The throwing star: the flying object a shuriken's "USE" launches from the
// centre of its user. Its block, its parameters and its exports' names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velquin::inventory {

// The Create export of the kind, the names of its objects and their picture.
inline constexpr const char* kThrowingStarKind = "CreateThrowingStar";
inline constexpr const char* kThrowingStarClass = "Weapon";
inline constexpr const char* kThrowingStarInstance = "ThrowingStar";
inline constexpr const char* kThrowingStarAnimation = "shuriken-(bronze).npx";

// The kind's parameters, in the order Create receives them.
namespace star_param {
inline constexpr size_t kCentreX = 0;
inline constexpr size_t kCentreY = 1;
inline constexpr size_t kLayer = 2;
inline constexpr size_t kDirection = 3;
inline constexpr size_t kThrower = 4;
inline constexpr size_t kValue = 5;  // the launch's value; kept neither as text nor as number
inline constexpr size_t kDamage = 6;
inline constexpr size_t kCount = 7;
}  // namespace star_param

// The private block of a star, saved byte for byte with it.
struct ThrowingStarData {
    int32_t x;           // 0: top-left corner of its frame, map pixels
    int32_t y;           // 4
    int32_t width;       // 8: of frame 0 of its picture
    int32_t height;      // 12
    int32_t stepX;       // 16: pixels moved per world step; both 0 once it stops
    int32_t stepY;       // 20
    int32_t layer;       // 24: for collisions and tiles
    int32_t direction;   // 28: 0 down, 1 right, 2 up, 3 left
    int32_t reserved;    // 32
    int32_t damage;      // 36: points dealt per hit
    uint32_t thrower;    // 40: never hit by its own star; gets its "INC_XP"
    uint32_t valueText;  // 44: always 0: the launch value may be a number or an address
    uint32_t animation;  // 48
};

static_assert(std::is_standard_layout_v<ThrowingStarData> &&
              std::is_trivially_copyable_v<ThrowingStarData>);
static_assert(sizeof(ThrowingStarData) == 52, "the star's block has a fixed layout");
static_assert(offsetof(ThrowingStarData, y) == 4 && offsetof(ThrowingStarData, width) == 8 &&
              offsetof(ThrowingStarData, height) == 12 && offsetof(ThrowingStarData, stepX) == 16 &&
              offsetof(ThrowingStarData, stepY) == 20 && offsetof(ThrowingStarData, layer) == 24 &&
              offsetof(ThrowingStarData, direction) == 28 &&
              offsetof(ThrowingStarData, reserved) == 32 &&
              offsetof(ThrowingStarData, damage) == 36 &&
              offsetof(ThrowingStarData, thrower) == 40 &&
              offsetof(ThrowingStarData, valueText) == 44 &&
              offsetof(ThrowingStarData, animation) == 48);

}  // namespace velquin::inventory
