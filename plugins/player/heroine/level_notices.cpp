/*
 * Predicts whether an experience gain will raise the level and, if so, shows a notice naming the
 * new one. The trial addition and level change run on a copy of the block, so the real level and
 * experience stay untouched for the code that applies the gain.
 */
#include "plugins/player/heroine/level_notices.h"

#include <cstdio>
#include <optional>

#include "plugins/player/character/character_file.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_messages.h"

namespace velquin::player {
namespace {

constexpr int32_t kPowerBlowLevel = 2;

// Whether adding `xp` raises the level: the level table's rule, tried on a
// copy of the block.
bool WillRise(const PlayerData& data, int32_t xp) {
    PlayerData next = data;
    next.xp = Add(next.xp, xp);
    const char* file = LevelUpFile(next.character);
    if (next.xp < next.nextLevelXp || file == nullptr) {
        return false;
    }
    const std::optional<CharacterFile> table = ReadCharacterFile(file);
    return table && ApplyLevel(*table, next);
}

}  // namespace

void AnnounceLevel(GameObject* object, PlayerData& data, int32_t xp) {
    if (!WillRise(data, xp)) {
        return;
    }
    const EngineServices& services = Services(object);
    // The block still holds the old level here, so a rise from 2 prints 3, and the test for the
    // item below likewise compares the level being left.
    const int32_t level = Add(data.level, 1);
    char text[64];
    if (data.level == kPowerBlowLevel) {
        services.AddInventoryItem(data.inventory, kLevelThreeItem, 1);
        std::snprintf(text, sizeof text, "You Gained  Power Blow and level %d", level);
    } else {
        std::snprintf(text, sizeof text, "You have gained level %d", level);
    }
    services.ShowNotice(text, 0);
}

}  // namespace velquin::player
