#include "program/services/service_tables.h"

#include <memory>

#include "program/world/text_box_table.h"
#include "program/world/variable_table.h"

namespace velquin {
namespace {

std::unique_ptr<VariableTable>& SettingsTable() {
    static std::unique_ptr<VariableTable> table;
    return table;
}

std::unique_ptr<TextBoxTable>& TextBoxes() {
    static std::unique_ptr<TextBoxTable> table;
    return table;
}

}  // namespace

// The font table joins here when fonts are built.
void CreateServiceTables() {
    if (TextBoxes() == nullptr) {
        TextBoxes() = std::make_unique<TextBoxTable>();
    }
    if (SettingsTable() == nullptr) {
        SettingsTable() = std::make_unique<VariableTable>();
    }
}

void DeleteServiceTables() {
    TextBoxes().reset();
    SettingsTable().reset();
}

TextBoxTable* TextBoxTables() {
    return TextBoxes().get();
}

VariableTable* SettingsVariables() {
    return SettingsTable().get();
}

}  // namespace velquin
