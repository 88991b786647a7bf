// The parameters with which a throwable makes the object that its carrier
// lifts, in the order CreateCarry reads them.
#pragma once

#include <cstddef>

namespace velquin::standard::carry_param {

inline constexpr size_t kAnimationFile = 0;  // text: the throw animation's sprite set
inline constexpr size_t kThrowSound = 1;     // text
inline constexpr size_t kDistance = 2;       // pixels it flies level
inline constexpr size_t kDamage = 3;         // added to the carrier's strength
inline constexpr size_t kX = 4;
inline constexpr size_t kY = 5;
inline constexpr size_t kWidth = 6;
inline constexpr size_t kHeight = 7;
inline constexpr size_t kLayer = 8;
inline constexpr size_t kCarrier = 9;        // object id
inline constexpr size_t kShatterSound = 10;  // text
inline constexpr size_t kCount = 11;

}  // namespace velquin::standard::carry_param
