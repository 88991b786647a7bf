// The item kind of the inventory plug-in: the objects that act for the items
// a character carries. The program's inventory makes one the first time an
// item is used or equipped; each item's behaviour lives in the create and use
// functions that its record names, found by export name among the loaded
// plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game_object.h"

namespace velquin {

// The Create export of the kind, and the class of the objects it makes; each
// object is named after its item.
inline constexpr const char* kInventoryItemKind = "CreateInventoryItem";
inline constexpr const char* kInventoryItemClass = "Inventory Item";

// The kind's parameters, in the order Create receives them: four texts, then
// three numbers.
namespace item_param {
inline constexpr size_t kName = 0;
inline constexpr size_t kLibrary = 1;
inline constexpr size_t kCreateFunction = 2;
inline constexpr size_t kUseFunction = 3;
inline constexpr size_t kType = 4;
inline constexpr size_t kSubtype = 5;
inline constexpr size_t kPrice = 6;
inline constexpr size_t kCount = 7;
}  // namespace item_param

// The private block of an item object. Kinds that extend it (the power
// moves) keep these six words first, so a block of at least this size is an
// item's.
struct ItemData {
    uint32_t description;  // 0: name handle of the short text the screens show; 0 = none
    uint32_t library;      // 4: name handle of the plug-in that holds the item's functions
    uint32_t useFunction;  // 8: name handle of the use function's export name
    int32_t type;          // 12: from the item table
    int32_t subtype;       // 16
    int32_t price;         // 20: carried, not used by the kind
};

static_assert(std::is_standard_layout_v<ItemData> && std::is_trivially_copyable_v<ItemData>);
static_assert(sizeof(ItemData) == 24, "the item's block has a fixed layout");
static_assert(offsetof(ItemData, library) == 4 && offsetof(ItemData, useFunction) == 8 &&
              offsetof(ItemData, type) == 12 && offsetof(ItemData, subtype) == 16 &&
              offsetof(ItemData, price) == 20);

// An item's create function: may set the description or replace the block.
using ItemCreateFunction = void (*)(GameObject* object);
// An item's use function: answers every message but "DESCRIPTION" and
// "GET_TYPE", with the arguments of a Message function.
using ItemUseFunction = MessageKindFunction;

}  // namespace velquin
