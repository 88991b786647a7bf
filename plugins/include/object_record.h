// What every kind's Destroy gives back of its object's record: the name
// handles that Create took (class, instance, and the handlers' export names)
// and the private block. Both clear what they give back, so that nothing in
// the record names what is gone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine_services.h"
#include "game_object.h"

namespace velquin {

inline void ReleaseRecordNames(GameObject* object) {
    const EngineServices& services = *object->services;
    for (uint32_t* name : {&object->className, &object->instanceName, &object->calcName,
                           &object->destroyName, &object->messageName}) {
        services.ReleaseName(*name);
        *name = 0;
    }
}

inline void FreeRecordBlock(GameObject* object) {
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}

}  // namespace velquin
