// The readable source of the item table: records in blocks, each opened by
// the item's name in brackets and followed by "key = value" lines:
//
//   # comment
//   [Herb]
//   type = 0
//   subtype = 0
//   plugin = inventory.dll
//   create = CreateHerb
//   use = UseHerb
//   price = 10
//   icon = art\items\items.npx
//   sequence = 0
//   text = Restores 10 HP
//
// Keys left out keep their empty or zero value. The dump writes this form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/world/inventory/item_table.h"

namespace velquin::tools {

// The records in source order; nothing, with the line and the reason in
// `error`, for a line that is not understood.
std::optional<std::vector<ItemRecord>> ParseItemSource(std::string_view source, std::string& error);

// The records in the readable form.
std::string FormatItemSource(const std::vector<ItemRecord>& records);

}  // namespace velquin::tools
