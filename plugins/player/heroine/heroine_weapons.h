// The heroine's weapons: the attack and stance poses of the acting item, the
// tables that place the weapon sprite against her body, and the weapon drawn
// over the body each step.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Clears a stance table (40 entries) and fills the entries that place her
// spear and her shuriken while she stands ready.
void SetQuessaStanceWeaponInfo(WeaponInfo* table);
// Clears an attack table (60 entries) and fills the entries that place her
// spear while she strikes.
void SetQuessaAttackWeaponInfo(WeaponInfo* table);
// Restarts the attack animation of the acting item.
void StartQuessaAttack(GameObject* object);
// The image of her attack with the acting item this step, its picture
// offsets made the current ones; once the attack has played she stands.
uint32_t DrawQuessaAttack(GameObject* object, PlayerData& data);
// The image of her weapon stance with the first button's item, shown in
// place of the stand while a monster is near.
uint32_t DrawQuessaStance(GameObject* object, PlayerData& data);
// Queues the acting weapon's sprite over her body, behind it, in front of it
// or split between the two as the table entry of the pose says.
void DrawQuessaWeapon(GameObject* object, PlayerData& data);
// The same sprite mirrored below her feet, half seen, one layer lower: her
// weapon's reflection in the water she stands by.
void DrawQuessaWeaponReflected(GameObject* object, PlayerData& data);

}  // namespace velquin::player
