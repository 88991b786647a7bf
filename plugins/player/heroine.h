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
// Restarts the attack animation of the acting item.
void StartQuessaAttack(GameObject* object);
// The image of her attack with the acting item this step, its picture
// offsets made the current ones; once the attack has played she stands.
uint32_t DrawQuessaAttack(GameObject* object, PlayerData& data);
// The image of her weapon stance with the first button's item, shown in
// place of the stand while a monster is near.
uint32_t DrawQuessaStance(GameObject* object, PlayerData& data);

}  // namespace velquin::player
