// The log of the ItemFunctions test plug-in, read through the registry's
// loaded copy of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program/world/inventory/inventory_manager.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/world_tables.h"
#include "tests/plugins/inventory/item_functions_exports.h"
#include "tests/plugins/test_plugin_log.h"

namespace velquin::testing {

// The lines the item functions have logged since the last call; none while
// their plug-in is not loaded.
inline std::vector<std::string> TakeItemFunctionsLog() {
    return TakeTestPluginLog(kItemFunctionsLog, kItemFunctionsClearLog);
}

// Adds `count` of an item of the game's table to an inventory of the current
// world, its record pointed at `useFunction` of the ItemFunctions plug-in
// (loaded for the test, so that its log outlives the item) and at no create
// function; answers the inventory's entry, null when the table has no such
// item.
inline InventoryItem* AddTestItem(uint32_t inventory, const char* name, int32_t count,
                                  const char* useFunction) {
    if (LoadedPlugins().FindExport(kItemFunctionsLog) == nullptr) {
        EXPECT_TRUE(LoadedPlugins().AddPlugin(kItemFunctionsLibrary));
    }
    InventoryManager* manager = CurrentWorldTables().inventories->Get(inventory);
    if (manager == nullptr) {
        return nullptr;
    }
    manager->AddItem(name, count);
    InventoryItem* held = manager->FindItem(name);
    if (held != nullptr) {
        held->record.pluginFile = kItemFunctionsLibrary;
        held->record.createExport.clear();
        held->record.useExport = useFunction;
    }
    return held;
}

}  // namespace velquin::testing
