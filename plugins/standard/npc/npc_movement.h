// How the walking character moves: its feet box probed ahead against other
// objects and the map, sliding past corners, and the courses it keeps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/standard/npc/npc_block.h"

namespace velquin::standard {

// The whole part of a coordinate. A block loaded from a saved game may hold
// any float: those beyond the integers' range give the nearest end, NaN 0.
inline int32_t WholePixel(double value) {
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// A pixel offset that a loaded block's values cannot carry past 32 bits.
inline int32_t Offset(int32_t pixel, int64_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixel} + by,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The 26 by 26 box at the bottom middle of its frame that stands in the way.
Rect FeetBox(const NpcBlock& npc);

// Moves it by its velocity as far as the probes let it; a blocked axis's
// velocity becomes 0, and a slide past a corner sets the other's. Answers
// whether it moved.
bool Move(const GameObject* object, NpcBlock& npc);

// Its facing by the way it moves, the vertical first.
void FaceMovement(NpcBlock& npc);

// This step's velocity towards the script's target, snapping onto it when
// near; a talk holds it until the conversation is over.
void WalkToTarget(const GameObject* object, NpcBlock& npc);

// Keeps its course until the countdown ends, then draws a new one.
void Wander(const GameObject* object, NpcBlock& npc);

// The state changed, the one before kept.
void SetState(NpcBlock& npc, int32_t state);

// The velocity of `pixels` in the facing; none for a facing outside 0 to 3.
void SetVelocityAlong(NpcBlock& npc, int32_t facing, float pixels);

}  // namespace velquin::standard
