// The program-wide tables kept outside any world: the fonts, the text boxes
// and the settings variables. There is one of each, made at start-up and
// deleted at shut-down; each table's own room offers its accessor, and the
// start-up alone makes and deletes them.
#pragma once

#include <memory>

namespace velquin {

// The one program-wide table of that type; empty before start-up and after
// shut-down.
template <typename Table>
std::unique_ptr<Table>& ProgramTable() {
    static std::unique_ptr<Table> table;
    return table;
}

}  // namespace velquin
