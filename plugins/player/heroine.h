// The heroine: the set-up that every party member but one receives (her
// sprites, her character file, her place as party leader) and her handlers,
// which wrap the common player's.
#pragma once

#include <cstdint>

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"

namespace velquin::player {

// Binds her handlers, allocates and fills her block, loads her sprites and
// joins the party as its leader.
void SetUpHeroine(GameObject* object, int32_t character);
// Frees what the set-up took beyond the common player's.
void TearDownHeroine(GameObject* object);
// Restarts the attack animation of the acting item.
void StartQuessaAttack(GameObject* object);

}  // namespace velquin::player
