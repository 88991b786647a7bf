// How the player moves: the eight-way step with obstacle probes and corner
// sliding, the fall from a ledge, the knock-back after a hit and the walk to
// a script target.
#pragma once

#include <cstdint>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The square of `size` pixels at the feet of the 32 by 64 frame at (x, y).
Rect FootBox(float x, float y, int32_t size);
// The player's collision rectangle: the foot box of 24.
Rect CollisionBox(const PlayerData& data);

// Whether a fall may end with the feet at (x, y) on the layer: walkable
// there, no other object in the way, and ground that is neither unknown nor
// a ledge.
bool IsLandingPlace(const GameObject* object, const PlayerData& data, int32_t x, int32_t y,
                    int32_t layer);

// Whether the player may not stand with its probe at (x, y).
bool IsBlocked(const GameObject* object, const PlayerData& data, int32_t x, int32_t y);

// The step's movement by dx, dy: probes, sliding, the map's bounds, the
// collision grid and the facing.
void MovePlayer(GameObject* object, PlayerData& data);
// One step of FALLING: the growing drop and the search for a landing place.
void StepFall(GameObject* object, PlayerData& data);
// One step of BEING_HIT or DYING: pushed the way the attacker faced.
void KnockBack(GameObject* object, PlayerData& data);
// One step of a scripted player towards its target.
void WalkToScriptTarget(GameObject* object, PlayerData& data);

}  // namespace velquin::player
