#include "plugins/player/player_drawing.h"
// PLACEHOLDER: replaced by the drawing work.
namespace velquin::player {
void DrawPlayer(GameObject*, PlayerData&) {}
}  // namespace velquin::player
