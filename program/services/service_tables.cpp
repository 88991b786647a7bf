#include "program/services/service_tables.h"

#include <memory>

#include "program/world/variable_table.h"

namespace velquin {
namespace {

std::unique_ptr<VariableTable>& SettingsTable() {
    static std::unique_ptr<VariableTable> table;
    return table;
}

}  // namespace

// The font and text-box tables join here as they are built.
void CreateServiceTables() {
    if (SettingsTable() == nullptr) {
        SettingsTable() = std::make_unique<VariableTable>();
    }
}

void DeleteServiceTables() {
    SettingsTable().reset();
}

VariableTable* SettingsVariables() {
    return SettingsTable().get();
}

}  // namespace velquin
