// The program's side of the engine services table.
//
// Every service is declared here, under its slot's name and signature, in
// velquin::services; a family's source (services/world, services/screen)
// defines the services it builds and names them in the built list of
// program_services.cpp. Every other slot gives its null answer.
//
// The header includes nothing of the program, so any room may call a service
// through it: the world's objects carry the table's address, and the rooms
// below the services read settings and make objects as plug-ins do.
#pragma once

#include "plugins/include/engine_services.h"

namespace velquin {

// The variable services' scopes: the game's variables, and the settings.
inline constexpr int32_t kGameScope = 0;
inline constexpr int32_t kSettingsScope = 1;

namespace services {
#define VELQUIN_SERVICE(slot, result, name, parameters, null) result name parameters;
#include "plugins/include/engine_services.def"
}  // namespace services

// Stores every service in its slot.
void FillEngineServices(EngineServices& table);

// The program's one table, filled on first use (start-up fills it again, which
// changes nothing); its address is what plug-ins receive.
EngineServices& GetEngineServices();

}  // namespace velquin
