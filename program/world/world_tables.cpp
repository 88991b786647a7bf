/*
 * Keeps one program-wide record, created at the first call with null references.
 */
#include "program/world/world_tables.h"

namespace velquin {

WorldTables& CurrentWorldTables() {
    static WorldTables current;
    return current;
}

}  // namespace velquin
