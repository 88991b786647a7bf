// The private block of a power-move item: the item's six words first, then
// what the move keeps while it charges and while the player performs it.
// Saved games hold it byte for byte, so every field keeps its width and place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "plugins/include/item_data.h"

namespace velquin::inventory {

struct PowerMoveData {
    ItemData item;        // 0: as every item's block begins
    uint32_t animation;   // 24: animation handle of the move's sprite set
    int32_t drawOffsetX;  // 28: the player's picture offset while the move is drawn
    int32_t drawOffsetY;  // 32
    uint32_t user;        // 36: the player that used the move
    int32_t stage;        // 40: stages of a staged move; -1 = not started
    int32_t lastStage;    // 44
    int32_t charge;       // 48: ready at 0 or below; 100 when spent
};

static_assert(std::is_standard_layout_v<PowerMoveData> &&
              std::is_trivially_copyable_v<PowerMoveData>);
static_assert(sizeof(PowerMoveData) == 52, "the move's block has a fixed layout");
static_assert(offsetof(PowerMoveData, animation) == 24 &&
              offsetof(PowerMoveData, drawOffsetX) == 28 &&
              offsetof(PowerMoveData, drawOffsetY) == 32 && offsetof(PowerMoveData, user) == 36 &&
              offsetof(PowerMoveData, stage) == 40 && offsetof(PowerMoveData, lastStage) == 44 &&
              offsetof(PowerMoveData, charge) == 48);

}  // namespace velquin::inventory
