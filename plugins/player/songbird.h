// The heroine's songbird form: a timed change into a small bird that flies
// over water and obstacles, the spot she is put back on when it ends, and
// the bird's drawing.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// "QUESSABIRD" and "QUESSATALKINGBIRD" start the form; other names are left
// alone.
void HandleSongbirdMessage(GameObject* object, PlayerData& data, const char* message);
// Before the common step, in bird form: remembers the spot under the bird
// when she could stand there.
void QuessaTestBird(GameObject* object, PlayerData& data);
// After the common step: ends the form when its time is up, else draws the
// bird.
void StepSongbird(GameObject* object, PlayerData& data);
// Queues the bird, its shadow and its tint.
void DrawQuessaBird(GameObject* object, PlayerData& data);

}  // namespace velquin::player
