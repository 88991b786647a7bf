// The player's timed states: poison, dazed, invisible, frozen, the boosts of
// potions and the songbird form, each in its slot of the block.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Starts the state of `slot` for `ms` milliseconds, or adds them to the time
// it has left. Frozen never ends by time: it stops the player where it is.
void StartSpecialState(GameObject* object, PlayerData& data, int32_t slot, int32_t ms);

// Ends a special state at once: the slot goes inactive and what its boost
// added comes off again.
void EndSpecialState(PlayerData& data, int32_t slot);

// Once per step: ends the states whose time is up, keeps the screen still
// while frozen, and lets the poison blink and hurt.
void HandlePlayerSpecialStates(GameObject* object, PlayerData& data);

// The colour of the tinted second drawing, blended from the active states,
// and whether that drawing is shown now (kept in the block's tinted flag).
// While poisoned the poison's blink alone decides the flag; otherwise any
// active poison, dazed or frozen state shows the tint.
int32_t PlayerSpecialStateFrameColor(const GameObject* object, PlayerData& data);

}  // namespace velquin::player
