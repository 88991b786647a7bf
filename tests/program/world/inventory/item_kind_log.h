// The log of the test item kind, read through the registry's loaded copy of
// its plug-in.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "program/world/objects/plugin_registry.h"
#include "tests/program/world/inventory/item_kind_exports.h"

namespace velquin::testing {

// The lines the item kind has logged since the last call; none while its
// plug-in is not loaded.
inline std::vector<std::string> TakeItemKindLog() {
    auto log = reinterpret_cast<ItemLogFunction>(LoadedPlugins().FindExport(kItemLog));
    auto clear = reinterpret_cast<ItemClearLogFunction>(LoadedPlugins().FindExport(kItemClearLog));
    std::vector<std::string> lines;
    if (log == nullptr || clear == nullptr) {
        return lines;
    }
    std::istringstream text(log());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    clear();
    return lines;
}

}  // namespace velquin::testing
