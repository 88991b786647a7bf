// The program-wide tables that the services keep outside any world: fonts,
// text boxes and the settings variables.
#pragma once

namespace velquin {

// Made once at start-up, before the services table is filled.
void CreateServiceTables();
// Deleted with their entries at shut-down.
void DeleteServiceTables();

}  // namespace velquin
