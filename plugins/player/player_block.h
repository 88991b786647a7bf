// What the parts of the player kind share: the object's services, the clock,
// and the conversions that the kind's arithmetic uses throughout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The character indices of the party members.
inline constexpr int32_t kThael = 0;
inline constexpr int32_t kKoplio = 1;
inline constexpr int32_t kQuessa = 2;
inline constexpr int32_t kCassia = 3;

// The game-scope of the variables, the control mode driven by an input
// device, and the size of the player's frame.
inline constexpr int32_t kGameScope = 0;
inline constexpr int32_t kDrivenByDevice = 2;
inline constexpr int32_t kFrameWidth = 32;
inline constexpr int32_t kFrameHeight = 64;

inline const EngineServices& Services(const GameObject* object) {
    return *object->services;
}

// The game's millisecond clock; every tick kept in the block is one of its
// readings.
uint32_t Now();

// The whole part of a coordinate, as the kind truncates positions to pixels.
// A block loaded from a saved game may hold any float: those beyond the
// integers' range give the nearest end, and NaN gives 0.
inline int32_t Whole(float value) {
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

// Whether the special state of the slot is on.
inline bool HasSpecialState(const PlayerData& data, int32_t slot) {
    return data.specialStates[slot].active != 0;
}

// Frozen, the player neither moves nor changes her pose.
inline bool IsFrozen(const PlayerData& data) {
    return HasSpecialState(data, special_state::kFrozen);
}

// Sums that a hostile value (a message's, a loaded block's) cannot carry past
// the ends of 32 bits.
inline int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
inline int32_t Add(int32_t a, int32_t b) {
    return Clamped(int64_t{a} + b);
}
inline int32_t Subtract(int32_t a, int32_t b) {
    return Clamped(int64_t{a} - b);
}

// The facing of the attacker that struck last, when it gave one (0 to 3);
// else the player's own.
inline int32_t AttackerFacing(const PlayerData& data) {
    return data.attackerFacing >= 0 && data.attackerFacing <= 3 ? data.attackerFacing : data.facing;
}

// Calls the power move's hook that the name handle names, when it is set and
// some loaded plug-in exports it.
inline void RunHook(GameObject* object, uint32_t hook) {
    const EngineServices& services = Services(object);
    const char* name = hook != 0 ? services.GetName(hook) : nullptr;
    void* found = name != nullptr ? services.FindPluginFunction(name) : nullptr;
    if (found != nullptr) {
        reinterpret_cast<void (*)(GameObject*)>(found)(object);
    }
}

// Restarts an entry of the block's animations at a sequence.
inline void RestartAnimation(const GameObject* object, const PlayerData& data, int32_t animation,
                             int32_t sequence) {
    Services(object).ResetAnimation(data.animations[animation], sequence);
}

}  // namespace velquin::player
