/*
 * Keeps one owning pointer for each table type, in a function-local static that the type itself
 * selects. Creation fills the pointers that are empty and deletion empties them again. The
 * accessors hand out plain pointers that own nothing and are null while no table exists, so a
 * pointer taken before deletion must not be used after it.
 */
#include "program/services/table/program_tables.h"

#include <memory>

#include "program/platform/modes/mode_manager.h"
#include "program/core/program_state.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box_table.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

template <typename Table>
std::unique_ptr<Table>& ServiceTable() {
    // Each Table type gets a static of its own, which starts out null.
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

Display* ProgramModeDisplay() {
    ModeManager* modes = Program().modeManager;
    return modes != nullptr ? modes->ModeDisplay() : nullptr;
}

}  // namespace velquin
