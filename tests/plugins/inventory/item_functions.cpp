// The item functions of the tests: see item_functions_exports.h.
#include <cstring>
#include <string>

#include "engine_services.h"
#include "item_data.h"
#include "plugin_export.h"
#include "tests/plugins/inventory/item_functions_exports.h"
#include "tests/plugins/inventory/logging_kind.h"

namespace {

using velquin::GameObject;
using velquin::MessageValue;
using velquin::testing::KindLog;
using velquin::testing::LogLine;
using velquin::testing::LogMessage;

}  // namespace

// Writes into the item's private block, so the kind must have made the block before it calls this.
// What is stored is the number AddName gives for the text, not the text itself.
VELQUIN_EXPORT void CreateDescribedItem(GameObject* object) {
    LogLine({"create", std::to_string(object->handle)});
    auto* data = static_cast<velquin::ItemData*>(object->privateData);
    data->description = object->services->AddName(kTestDescription);
}

VELQUIN_EXPORT int32_t UseLoggedItem(GameObject* object, const char* message, int32_t sender,
                                     MessageValue value) {
    LogMessage(object, message, sender, value);
    return kLoggedAnswer;
}

VELQUIN_EXPORT int32_t CastStandInSpell(GameObject* object, const char* message, int32_t sender,
                                        MessageValue value) {
    LogMessage(object, message, sender, value);
    return std::strcmp(message, "USE") == 0 ? static_cast<int32_t>(object->handle) : -1;
}

VELQUIN_EXPORT int32_t UseStandInWeapon(GameObject* object, const char* message, int32_t sender,
                                        MessageValue value) {
    LogMessage(object, message, sender, value);
    const char* name = object->services->GetName(object->instanceName);
    // The null test comes first because strstr below must not be given a null name.
    if (std::strcmp(message, "GETSTATE") != 0 || name == nullptr) {
        return kLoggedAnswer;
    }
    // The match minds letter case, and "Spear" is tried first: "Iron Spear" gives 2, "Iron
    // Shuriken" gives 5, and a name with both words gives 2.
    if (std::strstr(name, "Spear") != nullptr) {
        return 2;
    }
    return std::strstr(name, "Shuriken") != nullptr ? 5 : kLoggedAnswer;
}

// The pointer leads into the log's own string, so a caller has to copy the text before the next
// logged line or a clear.
VELQUIN_EXPORT const char* ItemFunctionsLog() {
    return KindLog().c_str();
}

VELQUIN_EXPORT void ItemFunctionsClearLog() {
    KindLog().clear();
}
