// What the item functions share: reading their object and its record,
// sending their effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::inventory::items {

// The sound of a consumable taken or a potion drunk.
inline constexpr const char* kUseItemSound = "sounds\\use_item.wav";

bool IsMessage(const char* message, const char* name);

// The export name that the item's record gives its use function; "" when the
// object has none. The functions shared by several items find their row by it.
const char* UseFunctionName(const GameObject* item);

// The row of a family's table whose names list the item's use function; null
// when none does. A row lists its names in `names`, unused ones null.
template <typename Row, size_t N>
const Row* RowListing(const Row (&rows)[N], const GameObject* item) {
    const char* name = UseFunctionName(item);
    for (const Row& row : rows) {
        for (const char* rowName : row.names) {
            if (rowName != nullptr && std::strcmp(rowName, name) == 0) {
                return &row;
            }
        }
    }
    return nullptr;
}

// The item's short text, replacing any it had.
void SetDescription(GameObject* item, const char* text);

void PlaySound(const GameObject* item, const char* path);

// The object handle a message value names: a value outside the handles (the
// address of a text, a negative number) names none, 0.
uint32_t HandleIn(MessageValue value);

// `message` with `value` to `receiver`, the item as the sender; its answer.
int32_t SendFromItem(const GameObject* item, uint32_t receiver, const char* message, int32_t value);

}  // namespace velquin::inventory::items
