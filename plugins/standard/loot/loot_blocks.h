// The private blocks of the chest and of the loot on the ground. Saved games
// hold them byte for byte: fixed widths, no pointers.
#pragma once

#include <cstdint>
#include <type_traits>

namespace velquin::standard {

struct ChestData {
    uint32_t animation;  // frame 0 closed, frame 1 open, of sequence 0
    uint32_t chestName;  // name handle: the game variable that holds its state
    int32_t count;
    uint32_t contents;  // name handle
    int32_t x;
    int32_t y;
    int32_t layer;
};

struct CoinData {
    uint32_t animation;
    int32_t count;
    uint32_t contents;  // name handle
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t monsterSize;  // of the monster that dropped it; kept, not used
    uint32_t lastImage;   // "GETFRAME"
};

static_assert(std::is_standard_layout_v<ChestData> && sizeof(ChestData) == 28);
static_assert(std::is_standard_layout_v<CoinData> && sizeof(CoinData) == 32);

}  // namespace velquin::standard
