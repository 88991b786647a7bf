// The object and message services that objects need of their table: posting,
// sending, queues, finding, creating and destroying. Sending, finding,
// creating and destroying reach the play mode's objects from any mode (the
// object swap); the others use the current tables.
#include <cstdlib>

#include "program/services/engine_services.h"
#include "program/world/game_object_table.h"
#include "program/world/message_queue.h"
#include "program/world/world_tables.h"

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

void services::FreeEngineMemory(void* block) {
    std::free(block);
}

uint32_t* services::FindObjects(const char* className, const char* instanceName) {
    PlayModeTablesScope scope;
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? objects->Find(className, instanceName) : nullptr;
}

GameObject* services::GetGameObject(uint32_t object) {
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? objects->Get(object) : nullptr;
}

uint32_t services::CreateObject(const char* createExport, const CreateParam* params, uint32_t map) {
    PlayModeTablesScope scope;
    GameObjectTable* objects = CurrentWorldTables().objects;
    const GameObject* record =
        objects != nullptr ? objects->Create(createExport, params, map) : nullptr;
    return record != nullptr ? record->handle : 0;
}

void services::DestroyObject(uint32_t object) {
    PlayModeTablesScope scope;
    if (GameObjectTable* objects = CurrentWorldTables().objects) {
        objects->Remove(object);
    }
}

}  // namespace velquin
