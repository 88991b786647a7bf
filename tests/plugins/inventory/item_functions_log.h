// The log of the ItemFunctions test plug-in, read through the registry's
// loaded copy of it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/inventory/item_functions_exports.h"

namespace velquin::testing {

// The lines the item functions have logged since the last call; none while
// their plug-in is not loaded.
inline std::vector<std::string> TakeItemFunctionsLog() {
    const PluginRegistry& plugins = LoadedPlugins();
    auto log = reinterpret_cast<ItemFunctionsLogFunction>(plugins.FindExport(kItemFunctionsLog));
    auto clear =
        reinterpret_cast<ItemFunctionsClearLogFunction>(plugins.FindExport(kItemFunctionsClearLog));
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
