/*
 * Makes and deletes the font, text box and settings variable tables in their program-wide holders,
 * so ProgramTable finds them between the two calls.
 */
#include "program/main/service_tables.h"

#include "program/core/program_table.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box_table.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

template <typename Table>
void CreateUnlessExists() {
    if (ProgramTable<Table>() == nullptr) {
        ProgramTable<Table>() = std::make_unique<Table>();
    }
}

}  // namespace

void CreateServiceTables() {
    CreateUnlessExists<FontTable>();
    CreateUnlessExists<TextBoxTable>();
    CreateUnlessExists<VariableTable>();
}

// Resetting an empty holder does nothing, so a start that failed before the tables were made can
// still shut down.
void DeleteServiceTables() {
    ProgramTable<FontTable>().reset();
    ProgramTable<TextBoxTable>().reset();
    ProgramTable<VariableTable>().reset();
}

}  // namespace velquin
