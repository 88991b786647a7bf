// Where a power move strikes: a square at the player's feet, stretched in
// front of her by her facing, and the objects found there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::inventory {

// The area in front of the player, in map pixels.
Rect StrikeArea(const PlayerData& player);

// The objects in the strike area on the player's layer and map, the player
// left out, in the order found; none at all when her map has no grid to test.
std::optional<std::vector<uint32_t>> StruckObjects(const GameObject* object,
                                                   const PlayerData& player);

}  // namespace velquin::inventory
