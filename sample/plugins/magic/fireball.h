// The fireball: a bolt that flies straight in its caster's facing and burns
// the first object of the class it seeks.
#pragma once

#include <cstdint>

#include "engine_services.h"

namespace velquin::magic {

// The fireball's parameters, in the order CreateFireball reads them.
namespace fireball_param {
inline constexpr int kCentreX = 0;
inline constexpr int kCentreY = 1;
inline constexpr int kLayer = 2;
inline constexpr int kFacing = 3;
inline constexpr int kCaster = 4;
inline constexpr int kTargetClass = 5;  // the address of a class name
inline constexpr int kPower = 6;        // the damage it does
inline constexpr int kCount = 7;
}  // namespace fireball_param

// Sequences of "Fireball.npx": flight by facing, then the burst.
inline constexpr int32_t kFireballBurst = 4;

// Makes the fireball give its caster control back ("PARALYZE" 0) once it has
// left her hands, or when it ends first. False when the id names no fireball.
bool HoldCasterUntilCast(const EngineServices& services, uint32_t fireball);

}  // namespace velquin::magic
