// What the messages of the shared vocabulary do to a player.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The answer to a message; -1 for a name the player does not handle.
int32_t HandlePlayerMessage(GameObject* object, PlayerData& data, const char* message,
                            int32_t sender, MessageValue value);

// The character file whose level table the party member climbs by; null for
// an unknown member.
const char* LevelUpFile(int32_t character);

// A red number that rises over the player, showing the damage just taken;
// `spark` adds the flash of the blow.
void ShowDamageNumber(const GameObject* object, const PlayerData& data, int32_t value, bool spark);

}  // namespace velquin::player
