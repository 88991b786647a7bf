// The heroine: the set-up that every party member but one receives (her
// sprites, her character file, her place as party leader) and her handlers,
// which wrap the common player's.
#pragma once

#include <cstdint>

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Binds her handlers, allocates and fills her block, loads her sprites and
// joins the party as its leader.
void SetUpHeroine(GameObject* object, int32_t character);
// Frees what the set-up took beyond the common player's.
void TearDownHeroine(GameObject* object);
// Her step: the songbird's safe spot, the common player's step, then the
// songbird and the weapon over her body.
void StepHeroine(GameObject* object, PlayerData& data);
// Her messages: the songbird form and the level notices, then every message
// as the common player handles it.
int32_t HandleHeroineMessage(GameObject* object, PlayerData& data, const char* message,
                             int32_t sender, MessageValue value);

}  // namespace velquin::player
