// The RecordingPlayer test plug-in: see recording_player_exports.h.
#include <cstdlib>
#include <cstring>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "player_data.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/inventory/items/recording_player_exports.h"

namespace {

using velquin::GameObject;
using velquin::MessageValue;
using velquin::PlayerData;

std::string& Log() {
    static std::string log;
    return log;
}

template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

const PlayerData* PlayerBlock(const GameObject* object) {
    return object->privateData != nullptr && object->privateSize >= sizeof(PlayerData)
               ? static_cast<const PlayerData*>(object->privateData)
               : nullptr;
}

const char* const kProperties[] = {"Class", "BlockSize"};
const uint32_t kTypes[] = {velquin::kPropertyText, velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateRecordingPlayer};
const velquin::KindInfo kKinds[] = {{2, kProperties, kTypes}};
const char* const kNotes[] = {"recording player"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateRecordingPlayer(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices& services = *object->services;
    const char* className = velquin::ParamText(params, 0);
    const int32_t size = velquin::ParamInt(params, 1);
    object->className = services.AddName(
        className != nullptr && *className != '\0' ? className : velquin::msg::kPlayerClass);
    object->instanceName = services.AddName("recorder");
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyRecordingPlayer");
    object->message = Export<velquin::MessageKindFunction>(object, "MessageRecordingPlayer");
    object->destroyName = services.AddName("DestroyRecordingPlayer");
    object->messageName = services.AddName("MessageRecordingPlayer");
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : sizeof(PlayerData);
    object->privateData = std::calloc(1, bytes);
    object->privateSize = object->privateData != nullptr ? static_cast<uint32_t>(bytes) : 0;
}

VELQUIN_EXPORT int32_t MessageRecordingPlayer(GameObject* object, const char* message,
                                              int32_t sender, MessageValue value) {
    Log() += std::to_string(object->handle) + " " + message + " " + std::to_string(sender) + " " +
             std::to_string(value) + "\n";
    const PlayerData* block = PlayerBlock(object);
    if (block != nullptr && std::strcmp(message, velquin::msg::kIncMaxMp) == 0) {
        return block->maxMp;
    }
    if (block != nullptr && std::strcmp(message, velquin::msg::kIncMp) == 0) {
        return block->mp;
    }
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyRecordingPlayer(GameObject* object) {
    for (uint32_t name :
         {object->className, object->instanceName, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}

VELQUIN_EXPORT const char* RecordingPlayerLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void RecordingPlayerClearLog() {
    Log().clear();
}
