// The last work of the player's step: the image of the state, the camera,
// the sprite queued into the draw layers, and the state changes that the
// ends of animations drive.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

void DrawPlayer(GameObject* object, PlayerData& data);

// Whether the animation's sequence has played to its end. An animation whose
// sprite set never loaded has nothing left to play, so a state that waits for
// its end goes on.
bool IsOver(const GameObject* object, uint32_t animation, int32_t sequence);

// The camera on the middle of the frame, while the first device steers the
// player and no script does.
void FollowWithCamera(const GameObject* object, const PlayerData& data);

}  // namespace velquin::player
