// The last work of the player's step: the image of the state, the camera,
// the sprite queued into the draw layers, and the state changes that the
// ends of animations drive.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

void DrawPlayer(GameObject* object, PlayerData& data);

}  // namespace velquin::player
