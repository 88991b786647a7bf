#include "program/services/service_tables.h"

namespace velquin {

// The font, text-box and settings-variable tables join here as they are built;
// until then there is nothing to make or delete.
void CreateServiceTables() {}

void DeleteServiceTables() {}

}  // namespace velquin
