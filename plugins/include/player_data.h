// The private block of a player object. The player kind, the inventory items,
// the monster code and the status bar read and write it at fixed byte
// positions, so every field keeps its width and place; the unnamed spans hold
// fields that their readers will name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velquin {

struct PlayerData {
    uint8_t reserved0[64];      // 0: position, size, movement, state and facing
    int32_t character;          // 64: 0 THAEL, 1 KOPLIO, 2 QUESSA, 3 CASSIA
    uint8_t reserved68[4];      // 68: the player's map
    int32_t hp;                 // 72
    int32_t mp;                 // 76
    int32_t maxHp;              // 80
    int32_t maxMp;              // 84
    int32_t level;              // 88
    uint8_t reserved92[76];     // 92: experience, attributes, bonuses, safe spot
    uint32_t inventory;         // 168: inventory handle
    uint32_t firstButtonItem;   // 172: item object of the first button
    uint32_t secondButtonItem;  // 176: item object of the second button
    uint8_t reserved180[16];    // 180: worn armour and one more equipped item
    uint32_t powerMoveItem;     // 196: 0 = none
    uint8_t reserved200[2180];  // 200: hooks, animations, special states, weapon tables
};

static_assert(std::is_standard_layout_v<PlayerData> && std::is_trivially_copyable_v<PlayerData>);
static_assert(sizeof(PlayerData) == 2380, "the block is saved byte for byte");
static_assert(offsetof(PlayerData, character) == 64);
static_assert(offsetof(PlayerData, hp) == 72);
static_assert(offsetof(PlayerData, mp) == 76);
static_assert(offsetof(PlayerData, maxHp) == 80);
static_assert(offsetof(PlayerData, maxMp) == 84);
static_assert(offsetof(PlayerData, level) == 88);
static_assert(offsetof(PlayerData, inventory) == 168);
static_assert(offsetof(PlayerData, firstButtonItem) == 172);
static_assert(offsetof(PlayerData, secondButtonItem) == 176);
static_assert(offsetof(PlayerData, powerMoveItem) == 196);

}  // namespace velquin
