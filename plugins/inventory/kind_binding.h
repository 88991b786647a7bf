// Binding one of a kind's handlers to an export by name: the function found
// among the loaded plug-ins, and the name kept in the record, by which a
// saved game binds it again.
#pragma once

#include <cstdint>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"

namespace velquin::inventory {

template <typename Function>
void BindHandler(GameObject* object, Function& handler, uint32_t& name, const char* exportName) {
    const EngineServices& services = *object->services;
    handler = reinterpret_cast<Function>(services.FindPluginFunction(exportName));
    name = services.AddName(exportName);
}

}  // namespace velquin::inventory
