#include "plugins/player/songbird.h"

namespace velquin::player {

// PLACEHOLDER: the songbird form.
void HandleSongbirdMessage(GameObject* /*object*/, PlayerData& /*data*/, const char* /*message*/) {}
void QuessaTestBird(GameObject* /*object*/, PlayerData& /*data*/) {}
void StepSongbird(GameObject* /*object*/, PlayerData& /*data*/) {}
void DrawQuessaBird(GameObject* /*object*/, PlayerData& /*data*/) {}

}  // namespace velquin::player
