// The object and message services that objects need of their table: posting,
// sending, queues, finding, creating and destroying. Sending, finding,
// creating and destroying reach the play mode's objects from any mode (the
// object swap); the others use the current tables.
#include <cstdint>
#include <cstdlib>

#include "plugins/include/messages.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {

void services::PostObjectMessage(uint32_t object, const char* message, int32_t sender,
                                 int32_t value) {
    PostMessageToObject(object, message, sender, value);
}

int32_t services::SendObjectMessage(uint32_t object, const char* message, int32_t sender,
                                    MessageValue value) {
    return SendMessageToObject(object, message, sender, value);
}

uint32_t services::CreateMessageQueue() {
    MessageQueueTable* queues = CurrentWorldTables().queues;
    return queues != nullptr ? queues->Add(std::make_unique<MessageQueue>()) : 0;
}

void services::ReleaseMessageQueue(uint32_t queue) {
    if (MessageQueueTable* queues = CurrentWorldTables().queues) {
        queues->Remove(queue);
    }
}

// Memory passed here must come from the C allocator, never from new. Null is allowed and does
// nothing, which FindNearestObject relies on.
void services::FreeEngineMemory(void* block) {
    std::free(block);
}

// The list ends with a 0 handle, and the caller gives it back through FreeEngineMemory.
uint32_t* services::FindObjects(const char* className, const char* instanceName) {
    // The scope must stand before the tables are read; read earlier, they would be those of the
    // current mode.
    PlayModeTablesScope scope;
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? objects->Find(className, instanceName) : nullptr;
}

// Opens no scope, so in another mode a handle from CreateObject is looked up in that mode's own
// table.
GameObject* services::GetGameObject(uint32_t object) {
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? objects->Get(object) : nullptr;
}

uint32_t services::CreateObject(const char* createExport, const CreateParam* params, uint32_t map) {
    PlayModeTablesScope scope;
    GameObjectTable* objects = CurrentWorldTables().objects;
    const GameObject* record =
        objects != nullptr ? objects->Create(createExport, params, map) : nullptr;
    // Callers get the handle, not the record; 0 covers both the missing table and a failed
    // creation.
    return record != nullptr ? record->handle : 0;
}

void services::DestroyObject(uint32_t object) {
    PlayModeTablesScope scope;
    if (GameObjectTable* objects = CurrentWorldTables().objects) {
        objects->Remove(object);
    }
}

namespace {

// The member pointer chooses which of the record's name handles is read. Object and name tables
// come from one set, since a name handle has meaning only in the table that issued it.
const char* NameText(uint32_t object, uint32_t GameObject::*name) {
    const WorldTables& tables = CurrentWorldTables();
    const GameObject* record = tables.objects != nullptr ? tables.objects->Get(object) : nullptr;
    return record != nullptr && tables.names != nullptr ? tables.names->TextOf(record->*name)
                                                        : nullptr;
}

// Squared distance in 64 bits, so that far-apart positions never wrap round
// to a small one.
int64_t SquaredDistance(int32_t x, int32_t y, uint32_t object) {
    // The position is asked of the object by message, so each comparison in FindNearestObject runs
    // the object's own handling twice.
    const int64_t dx = int64_t{services::SendObjectMessage(object, msg::kGetPosX, 0, 0)} - x;
    const int64_t dy = int64_t{services::SendObjectMessage(object, msg::kGetPosY, 0, 0)} - y;
    return dx * dx + dy * dy;
}

}  // namespace

uint32_t services::FindNearestObject(const char* className, int32_t x, int32_t y, int32_t) {
    PlayModeTablesScope scope;
    uint32_t* found = FindObjects(className, nullptr);
    uint32_t nearest = 0;
    int64_t nearestDistance = 0;
    for (const uint32_t* each = found; each != nullptr && *each != 0; ++each) {
        const int64_t distance = SquaredDistance(x, y, *each);
        // The test for 0 lets the first object in, as no distance is below the starting 0. From
        // (0, 0), objects at (3, 4) and (6, 0) give 25 and 36, so the first stays. On equal
        // distances the earlier one in the list is kept.
        if (nearest == 0 || distance < nearestDistance) {
            nearest = *each;
            nearestDistance = distance;
        }
    }
    // Freed only after the walk, as the loop reads the handles from this block.
    FreeEngineMemory(found);
    return nearest;
}

const char* services::GetObjectClassName(uint32_t object) {
    return NameText(object, &GameObject::className);
}

const char* services::GetObjectInstanceName(uint32_t object) {
    return NameText(object, &GameObject::instanceName);
}

}  // namespace velquin
