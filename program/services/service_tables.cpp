/*
 * Each table lives in a function-local static owner chosen by its type, which creation fills,
 * deletion empties and the accessors read without taking ownership.
 */
#include "program/services/service_tables.h"

#include <memory>

#include "program/platform/mode_manager.h"
#include "program/services/program_state.h"
#include "program/text/font_table.h"
#include "program/world/text_box_table.h"
#include "program/world/variable_table.h"

namespace velquin {
namespace {

// Each table type gets its own static, so two tables of one type could not be kept apart.
template <typename Table>
std::unique_ptr<Table>& ServiceTable() {
    static std::unique_ptr<Table> table;
    return table;
}

template <typename Table>
void CreateUnlessExists() {
    if (ServiceTable<Table>() == nullptr) {
        ServiceTable<Table>() = std::make_unique<Table>();
    }
}

}  // namespace

void CreateServiceTables() {
    CreateUnlessExists<FontTable>();
    CreateUnlessExists<TextBoxTable>();
    CreateUnlessExists<VariableTable>();
}

// Pointers fetched earlier dangle after this; a later CreateServiceTables starts with empty owners
// and makes new tables.
void DeleteServiceTables() {
    ServiceTable<FontTable>().reset();
    ServiceTable<TextBoxTable>().reset();
    ServiceTable<VariableTable>().reset();
}

FontTable* FontTables() {
    return ServiceTable<FontTable>().get();
}

TextBoxTable* TextBoxTables() {
    return ServiceTable<TextBoxTable>().get();
}

VariableTable* SettingsVariables() {
    return ServiceTable<VariableTable>().get();
}

// Null without a mode manager.
Display* ProgramModeDisplay() {
    ModeManager* modes = Program().modeManager;
    return modes != nullptr ? modes->ModeDisplay() : nullptr;
}

}  // namespace velquin
