// The log of the test item kind, read through the registry's loaded copy of
// its plug-in.
#pragma once

#include <string>
#include <vector>

#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/test_plugin_log.h"
#include "tests/program/world/inventory/item_kind_exports.h"

namespace velquin::testing {

// The lines the item kind has logged since the last call; none while its
// plug-in is not loaded.
inline std::vector<std::string> TakeItemKindLog() {
    return TakeTestPluginLog(kItemLog, kItemClearLog);
}

}  // namespace velquin::testing
