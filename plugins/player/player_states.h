// The player's state machine: entering a state, and the items on its buttons.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// Enters `state` with its entry work (speed, animation restart, movement
// stop, attack and fall set-up); the state left is remembered.
void EnterState(GameObject* object, PlayerData& data, int32_t state);

// The item object on a button slot, or 0. A slot whose item the inventory no
// longer holds is emptied first, never read.
uint32_t ButtonItem(const GameObject* object, const PlayerData& data, uint32_t& slot);

// The button slot whose item the current action uses: the first button's
// while its flag is set or outside ATTACK, else the second button's.
uint32_t& ActingSlot(PlayerData& data);
// The item on that slot, or 0.
uint32_t ActingItem(const GameObject* object, PlayerData& data);

// Inventory item types as the player treats them.
inline constexpr int32_t kItemUsedAtOnce = 0;
inline constexpr int32_t kItemWeapon = 1;
inline constexpr int32_t kItemInert = 2;
inline constexpr int32_t kItemSpell = 3;
inline constexpr int32_t kItemUsedAtOnceToo = 4;
inline constexpr int32_t kThrownWeapon = 3;  // weapon subtype

struct ItemType {
    int32_t type = -1;
    int32_t subtype = -1;
};
ItemType TypeOfItem(const GameObject* object, const PlayerData& data, uint32_t item);

}  // namespace velquin::player
