// The program-wide tables that the services keep outside any world: fonts,
// text boxes and the settings variables.
#pragma once

namespace velquin {

class Display;
class TextBoxTable;
class VariableTable;

// Made once at start-up, before the services table is filled; a second call
// keeps the tables that exist.
void CreateServiceTables();
// Deleted with their entries at shut-down.
void DeleteServiceTables();

// The program's text boxes; null before start-up and after shut-down. The
// font table (FontTables) lives beside it.
TextBoxTable* TextBoxTables();

// The settings variables (scope 1); null before start-up and after shut-down.
VariableTable* SettingsVariables();

// The display every mode draws into, on which the fonts and the text boxes of
// the services are built; null without a mode manager.
Display* ProgramModeDisplay();

}  // namespace velquin
