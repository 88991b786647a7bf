#include "plugins/player/player_input.h"
// PLACEHOLDER: replaced by the input work.
namespace velquin::player {
void ReadMovementInput(GameObject*, PlayerData&) {}
void ReadMenuKeys(GameObject*, PlayerData&) {}
}  // namespace velquin::player
