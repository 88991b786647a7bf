// How the walking character moves: its feet box probed ahead against other
// objects and the map, sliding past corners, and the courses it keeps.
#pragma once

#include <cstdint>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/npc/npc_block.h"

namespace velquin::standard {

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
