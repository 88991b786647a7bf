// The program-wide tables that the services keep outside any world: fonts,
// text boxes and the settings variables.
#pragma once

namespace velquin {

class TextBoxTable;
class VariableTable;

// Made once at start-up, before the services table is filled; a second call
// keeps the tables that exist.
void CreateServiceTables();
// Deleted with their entries at shut-down.
void DeleteServiceTables();

// The program's text boxes; null before start-up and after shut-down.
TextBoxTable* TextBoxTables();

// The settings variables (scope 1); null before start-up and after shut-down.
VariableTable* SettingsVariables();

}  // namespace velquin
