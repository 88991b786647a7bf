// What the ground under the player's feet does: wading, climbing, ledges,
// pits, hurting ground and footprints.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The ground materials of the map's tiles, by what the player does on them.
namespace material {
inline constexpr int32_t kWater = 2;
inline constexpr int32_t kClimbable = 7;
inline constexpr int32_t kLedge = 8;
inline constexpr int32_t kShallowWater = 10;
inline constexpr int32_t kPit = 11;
inline constexpr int32_t kHurting = 12;
inline constexpr int32_t kSoft = 14;
}  // namespace material

// Whether the heroine is in her songbird form.
bool IsBird(const PlayerData& data);

// The ground's effect in this step; the material is remembered as the ground.
void ApplyGround(GameObject* object, PlayerData& data);

// Remembers the spot a pit puts the player back on: where it stands now.
void RememberSafeSpot(PlayerData& data);

}  // namespace velquin::player
