// The heroine's songbird form: a timed change into a small bird that flies
// over water and obstacles, the spot she is put back on when it ends, and
// the bird's drawing.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The game variable that tells scripts and conversations that the form is on.
inline constexpr const char* kBirdVariable = "QuessaIsBird";

// The form lasts 2 seconds for each of her levels and 9 more.
int32_t BirdDuration(const PlayerData& data);

// "QUESSABIRD" and "QUESSATALKINGBIRD" start the form (only the talking bird
// may still talk); other names are left alone.
void HandleSongbirdMessage(GameObject* object, PlayerData& data, const char* message);
// Before the common step, in bird form: remembers the spot under the bird
// when she could stand there: firm dry ground, not water, a pit, hurting
// ground or a ledge, that a fall could land on.
void QuessaTestBird(GameObject* object, PlayerData& data);
// After the common step: ends the form when its time is up while the play
// mode is active, else draws the bird. The bird is drawn while a
// conversation or a menu holds the play screen too, so that it stays in view
// while it talks.
void StepSongbird(GameObject* object, PlayerData& data);
// Queues the bird on the map's top layer, its shadow on her own layer, and
// its tint; the camera follows it.
void DrawQuessaBird(GameObject* object, PlayerData& data);

}  // namespace velquin::player
