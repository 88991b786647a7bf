#include "plugins/player/level_notices.h"

namespace velquin::player {

// PLACEHOLDER: the level notices.
void AnnounceLevel(GameObject* /*object*/, PlayerData& /*data*/, int32_t /*xp*/) {}

}  // namespace velquin::player
