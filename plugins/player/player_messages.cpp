#include "plugins/player/player_messages.h"
// PLACEHOLDER: replaced by the messages work.
namespace velquin::player {
int32_t HandlePlayerMessage(GameObject*, PlayerData&, const char*, int32_t, MessageValue) {
    return -1;
}
}  // namespace velquin::player
