// The RecordingPlayer test plug-in: see recording_player_exports.h.
#include <cstring>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "player_data.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/inventory/items/recording_player_exports.h"
#include "tests/plugins/inventory/logging_kind.h"

namespace {

using velquin::GameObject;
using velquin::MessageValue;
using velquin::PlayerData;

// Makes objects that log what they are sent and answer two MP questions from their own block.
// CreateRecordingPlayer binds the object to the destroy and message exports by name,
// MessageRecordingPlayer logs and then answers, and the two log exports let a test read and clear
// the text shared by all recorders. PlayerBlock gives null for a missing block or one smaller than
// PlayerData, so a short block is never read past its end.
const PlayerData* PlayerBlock(const GameObject* object) {
    return object->privateData != nullptr && object->privateSize >= sizeof(PlayerData)
               ? static_cast<const PlayerData*>(object->privateData)
               : nullptr;
}

const char* const kProperties[] = {"Class", "BlockSize"};
// Runs parallel to kProperties, and CreateRecordingPlayer reads its parameters by the same
// positions: 0 the class, 1 the size.
const uint32_t kTypes[] = {velquin::kPropertyText, velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateRecordingPlayer};
const velquin::KindInfo kKinds[] = {{2, kProperties, kTypes}};
const char* const kNotes[] = {"recording player"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateRecordingPlayer(GameObject* object, const velquin::CreateParam* params) {
    const char* className = velquin::ParamText(params, 0);
    const int32_t size = velquin::ParamInt(params, 1);
    // A size of zero or less gives a whole PlayerData.
    velquin::testing::BindObject(
        object, className != nullptr && *className != '\0' ? className : velquin::msg::kPlayerClass,
        "DestroyRecordingPlayer", "MessageRecordingPlayer",
        size > 0 ? static_cast<size_t>(size) : sizeof(PlayerData));
    // BindObject sets no instance name, so it is added here; ReleaseObject gives it back with the
    // others.
    object->instanceName = object->services->AddName("recorder");
}

VELQUIN_EXPORT int32_t MessageRecordingPlayer(GameObject* object, const char* message,
                                              int32_t sender, MessageValue value) {
    // Logged before any answer is chosen, so answered and unhandled messages both leave a line.
    velquin::testing::LogLine(
        {std::to_string(object->handle), message, std::to_string(sender), std::to_string(value)});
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
    velquin::testing::ReleaseObject(object);
}

// The pointer goes into the live log, so it holds only until the next message or clear changes the
// string.
VELQUIN_EXPORT const char* RecordingPlayerLog() {
    return velquin::testing::KindLog().c_str();
}

VELQUIN_EXPORT void RecordingPlayerClearLog() {
    velquin::testing::KindLog().clear();
}
