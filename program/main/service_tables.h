// The making and deleting of the program-wide tables that the services keep
// outside any world: the fonts, the text boxes and the settings variables.
#pragma once

namespace velquin {

// Made once at start-up, before the services table is filled; a second call
// keeps the tables that exist.
void CreateServiceTables();
// Deleted with their entries at shut-down.
void DeleteServiceTables();

}  // namespace velquin
