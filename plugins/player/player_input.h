// The player's input: the bound actions turned into states and movement,
// and the menu and sound keys read in every state.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Movement and action input, in the states that take it, for a controllable player.
void ReadMovementInput(GameObject* object, PlayerData& data);
// The menu and sound keys, every step while play is active.
void ReadMenuKeys(GameObject* object, PlayerData& data);

}  // namespace velquin::player
