// The notices that tell the heroine she rose a level, and the power move
// that a rise past the first levels brings.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The item that rising from level 2 to 3 brings.
inline constexpr const char* kLevelThreeItem = "Power Blow";

// Called with an "INC_XP" value before the common player adds it. When the
// gain will raise her level (the same rule of the same level table that the
// common player then applies, so a level that cannot rise further brings
// nothing), a notice names the new level; the rise to level 3 adds the item
// to her inventory and names it too.
void AnnounceLevel(GameObject* object, PlayerData& data, int32_t xp);

}  // namespace velquin::player
