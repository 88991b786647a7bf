/*
 * Ties action numbers to names through one table and publishes the names as settings variables.
 * ActionIndexOfVariable reads those variables, not the table, so it finds an action only once
 * DeclareActionVariables has run.
 */
#include "program/platform/input/input_actions.h"

#include <cstdint>

#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

// The order must follow the Action enum, since the index is the action: entry 5, "RUN", is kRun.
constexpr const char* kActionNames[kActionCount] = {
    "MOVEUP",  "MOVEDOWN", "MOVERIGHT", "MOVELEFT", "INVENTORY",     "RUN",   "ATTACK1",
    "ATTACK2", "PAUSE",    "SAVE",      "LOAD",     "SOUND",         "MUSIC", "TAB",
    "ESCAPE",  "AUTOSAVE", "AUTOLOAD",  "HELP",     "SPECIALATTACK",
};

}  // namespace

const char* ActionName(int action) {
    return action >= 0 && action < kActionCount ? kActionNames[action] : nullptr;
}

void DeclareActionVariables() {
    VariableTable* settings = SettingsVariables();
    if (settings == nullptr) {
        return;
    }
    for (int action = 0; action < kActionCount; ++action) {
        settings->AddInt(kActionNames[action], action);
    }
}

int ActionIndexOfVariable(const char* name) {
    VariableTable* settings = SettingsVariables();
    const void* value =
        settings != nullptr && name != nullptr ? settings->GetValue(name, kIntVariable) : nullptr;
    if (value == nullptr) {
        return -1;
    }
    // Any integer variable can be named here, so a value of 19 or more must be refused.
    int32_t action = *static_cast<const int32_t*>(value);
    return action >= 0 && action < kActionCount ? action : -1;
}

}  // namespace velquin
