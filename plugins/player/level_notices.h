// The notices that tell the heroine she rose a level, and the power move
// that a rise past the first levels brings.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Called with an "INC_XP" value before the common player adds it.
void AnnounceLevel(GameObject* object, PlayerData& data, int32_t xp);

}  // namespace velquin::player
