// The stat potions: each raises bonuses of the user's PlayerData for a
// minute, through one of the player's timed special states, which takes the
// whole boost back when it ends. A second potion of a kind drunk while the
// first still works adds its boost and a minute more.
//
// Only a live player's block is written; anything else, and the inventory
// screen's preview (value 0), changes nothing. Every message answers 0.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "os/system/clock.h"
#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/items/item_object.h"

namespace velquin::inventory::items {
namespace {

constexpr uint32_t kBoostMs = 60000;

struct Row {
    const char* name;
    int32_t PlayerData::*bonuses[2];  // the second may be null
    int32_t amount;
    int32_t slot;  // a special_state
};

constexpr Row kRows[] = {
    {"UsePotionStrength",
     {&PlayerData::strBonus, &PlayerData::altStrBonus},
     10,
     special_state::kStrBoost},
    {"UsePotionDex", {&PlayerData::dexBonus}, 10, special_state::kDexBoost},
    {"UsePotionEvade", {&PlayerData::evadeBonus}, 20, special_state::kEvadeBoost},
    {"UsePotionDefense", {&PlayerData::defenseBonus}, 10, special_state::kDefenseBoost},
    {"UsePotionMagicStr", {&PlayerData::magicStrBonus}, 10, special_state::kMagicStrBoost},
    {"UsePotionMagicDef", {&PlayerData::magicDefBonus}, 10, special_state::kMagicDefBoost},
};

const Row* RowOf(const GameObject* item) {
    const char* name = UseFunctionName(item);
    for (const Row& row : kRows) {
        if (std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// Sums kept within the field's range, whatever a block held before.
int32_t Add(int32_t field, int32_t amount) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{field} + amount, INT32_MIN, INT32_MAX));
}

// Ticks compared by their signed difference, which stays right across the
// clock's wrap.
bool IsLater(uint32_t tick, uint32_t now) {
    return static_cast<int32_t>(tick - now) > 0;
}

void Boost(const GameObject* item, const Row& row, PlayerData& player) {
    SpecialStateSlot& state = player.specialStates[row.slot];
    const uint32_t now = os::GetTickCount();
    // Only a boost that still works is extended: the end tick of one never
    // used (0) may lie "after" a clock that has run half way to its wrap.
    const bool lasting = state.active != 0 && IsLater(state.endTick, now);
    state.active = 1;
    state.timed = 1;
    for (int32_t PlayerData::*bonus : row.bonuses) {
        if (bonus != nullptr) {
            player.*bonus = Add(player.*bonus, row.amount);
        }
    }
    PlaySound(item, kUseItemSound);
    if (lasting) {
        state.endTick += kBoostMs;
        state.amount = Add(state.amount, row.amount);
    } else {
        state.amount = row.amount;
        state.endTick = now + kBoostMs;
    }
}

int32_t UsePotion(GameObject* item, const char* message, MessageValue value) {
    const Row* row = RowOf(item);
    PlayerData* player =
        IsMessage(message, msg::kUse) ? LivePlayerData(*item->services, HandleIn(value)) : nullptr;
    if (row != nullptr && player != nullptr) {
        Boost(item, *row, *player);
    }
    return 0;
}

}  // namespace
}  // namespace velquin::inventory::items

using velquin::GameObject;
using velquin::MessageValue;

VELQUIN_EXPORT int32_t UsePotionStrength(GameObject* item, const char* message, int32_t /*sender*/,
                                         MessageValue value) {
    return velquin::inventory::items::UsePotion(item, message, value);
}

#define VELQUIN_STAT_POTION(exportName)                                                      \
    VELQUIN_EXPORT int32_t exportName(GameObject* item, const char* message, int32_t sender, \
                                      MessageValue value)                                    \
        __attribute__((alias("UsePotionStrength")));

VELQUIN_STAT_POTION(UsePotionDex)
VELQUIN_STAT_POTION(UsePotionEvade)
VELQUIN_STAT_POTION(UsePotionDefense)
VELQUIN_STAT_POTION(UsePotionMagicStr)
VELQUIN_STAT_POTION(UsePotionMagicDef)
#undef VELQUIN_STAT_POTION
