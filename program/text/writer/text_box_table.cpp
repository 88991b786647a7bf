/*
 * Fetches the program's text box table anew on each call.
 */
#include "program/text/writer/text_box_table.h"

#include "program/core/program_table.h"

namespace velquin {

TextBoxTable* TextBoxTables() {
    return ProgramTable<TextBoxTable>().get();
}

}  // namespace velquin
