/*
 * Answers questions about maps and objects by looking each handle up in the world tables that are
 * current at the time of the call. Nothing is kept between calls, so a change of tables shows at
 * the next one, and a missing table reads like a missing entry.
 */
#include "program/world/maps/collision_grids.h"

#include "program/world/maps/map_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

const GameObject* CurrentObject(uint32_t object) {
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? objects->Get(object) : nullptr;
}

const char* CurrentText(uint32_t name) {
    const NameTable* names = CurrentWorldTables().names;
    return names != nullptr ? names->TextOf(name) : nullptr;
}

}  // namespace

CollisionGrid* FindCollisionGrid(uint32_t map) {
    const MapTable* maps = CurrentWorldTables().maps;
    return maps != nullptr ? maps->GridOf(map) : nullptr;
}

bool CurrentObjects::ObjectExists(uint32_t object) const {
    return CurrentObject(object) != nullptr;
}

const char* CurrentObjects::ClassName(uint32_t object) const {
    const GameObject* record = CurrentObject(object);
    return record != nullptr ? CurrentText(record->className) : nullptr;
}

const char* CurrentObjects::InstanceName(uint32_t object) const {
    const GameObject* record = CurrentObject(object);
    return record != nullptr ? CurrentText(record->instanceName) : nullptr;
}

// Unlike ClassName, this tells a missing object from one without a name text: false leaves
// `className` untouched, while true may still set it to null.
bool CurrentObjects::FindClassName(uint32_t object, const char*& className) const {
    const GameObject* record = CurrentObject(object);
    if (record == nullptr) {
        return false;
    }
    className = CurrentText(record->className);
    return true;
}

// The handle is passed on without a lookup here.
void CurrentObjects::Send(uint32_t object, const char* message, int32_t sender,
                          MessageValue value) {
    SendMessageToObject(object, message, sender, value);
}

}  // namespace velquin
