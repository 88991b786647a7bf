// The world tables that engine code currently works on. A play mode makes its
// own tables current; while none has, every reference is null.
#pragma once

namespace velquin {

class VariableTable;

struct WorldTables {
    VariableTable* variables = nullptr;
};

WorldTables& CurrentWorldTables();

}  // namespace velquin
