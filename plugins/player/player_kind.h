// The player kind: creation, destruction and the order of work in each step.
#pragma once

#include <cstdint>

#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The export names of the common handlers, bound by name so that a loaded
// game binds them again.
inline constexpr const char* kCalcPlayer = "CalcPlayer";
inline constexpr const char* kDestroyPlayer = "DestroyPlayer";
inline constexpr const char* kMessagePlayer = "MessagePlayer";

// Binds a handler by its export name, keeping the name's handle in `name`.
template <typename Function>
void Bind(GameObject* object, const char* exportName, Function& handler, uint32_t& name) {
    handler = reinterpret_cast<Function>(object->services->FindPluginFunction(exportName));
    if (name != 0) {
        object->services->ReleaseName(name);
    }
    name = object->services->AddName(exportName);
}

void CreatePlayerObject(GameObject* object, int32_t character);
// Releases what the common player holds; the block stays.
void DestroyPlayerObject(GameObject* object);
void StepPlayer(GameObject* object, PlayerData& data);

}  // namespace velquin::player
