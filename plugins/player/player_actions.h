// What the player does in USE and ATTACK: talking to or using what stands in
// front, the items on the buttons, and the strike.
#pragma once

#include <cstdint>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The item on a button acts by its type: used at once (the button emptied
// when none is left), nothing, a spell (MAGIC, unless `magicAllowed` is
// false), or a weapon or no item at all (ATTACK).
void ActWithButtonItem(GameObject* object, PlayerData& data, uint32_t& slot, bool magicAllowed);

// USE, in the step it was entered: "TALK" to whatever stands in front, else
// the first button's item acts; then back to STAND.
void TalkOrUse(GameObject* object, PlayerData& data);

// One step of ATTACK until it has struck: every object in the attack box is
// struck at, hit or missed by DEX against its evasion.
void TestAttack(GameObject* object, PlayerData& data);

}  // namespace velquin::player
