// The StarTarget plug-in: a rectangle that stands on a map, or lies on it,
// and writes down what it is told.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/inventory/star/star_target_exports.h"

namespace {

using velquin::GameObject;

// Makes each created object a rectangle that takes part in collisions, and keeps a record of the
// messages it has no special answer for. CreateStarTarget ties the object to its message and
// destroy functions and fills a block from the six parameters. MessageStarTarget reads that block
// through DataOf, and DestroyStarTarget gives back the names and the block. The record is one text
// shared by all targets, which StarTargetLog hands out and StarTargetClearLog empties.
struct TargetData {
    velquin::Rect rect;
    int32_t layer;
    int32_t gameHeight;
};

std::string& Log() {
    static std::string log;
    return log;
}

// The cast is unchecked, so Function must match the signature of the export called `name`.
template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// The size marks whether there is a block: it is 0 after a failed allocation and after
// destruction, and the answer is then null.
const TargetData* DataOf(const GameObject* object) {
    return object->privateSize == sizeof(TargetData)
               ? static_cast<const TargetData*>(object->privateData)
               : nullptr;
}

const char* const kTargetProperties[] = {"Left", "Top", "Right", "Bottom", "Layer", "GameHeight"};
// Entry i is the type of kTargetProperties[i]; the 6 in kKinds must match the length of both
// arrays.
const uint32_t kTargetTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                                 velquin::kPropertyInteger, velquin::kPropertyInteger,
                                 velquin::kPropertyInteger, velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateStarTarget};
const velquin::KindInfo kKinds[] = {{6, kTargetProperties, kTargetTypes}};
const char* const kNotes[] = {"star target"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateStarTarget(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices* services = object->services;
    object->className = services->AddName("TARGETCLASS");
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyStarTarget");
    object->message = Export<velquin::MessageKindFunction>(object, "MessageStarTarget");
    object->destroyName = services->AddName("DestroyStarTarget");
    object->messageName = services->AddName("MessageStarTarget");
    auto* data = static_cast<TargetData*>(std::calloc(1, sizeof(TargetData)));
    if (data != nullptr) {
        data->rect = {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
                      velquin::ParamInt(params, 2), velquin::ParamInt(params, 3)};
        data->layer = velquin::ParamInt(params, 4);
        data->gameHeight = velquin::ParamInt(params, 5);
    }
    object->privateData = data;
    object->privateSize = data != nullptr ? sizeof(TargetData) : 0;
}

VELQUIN_EXPORT int32_t MessageStarTarget(GameObject* object, const char* message, int32_t sender,
                                         velquin::MessageValue value) {
    const TargetData* data = DataOf(object);
    // The null test comes before the first strcmp, which needs a real string. A collision leaves
    // here too, so it never reaches the log.
    if (message == nullptr || data == nullptr ||
        std::strcmp(message, velquin::msg::kCollision) == 0) {
        return velquin::msg::kNotHandled;
    }
    if (std::strcmp(message, velquin::msg::kCollisionRect) == 0) {
        // The map is read from the object at each message, so a target whose map field changes
        // registers on the new map.
        object->services->AddCollisionRect(object->handle, &data->rect, data->layer, object->map);
        return 0;
    }
    if (std::strcmp(message, velquin::msg::kGetGameHeight) == 0) {
        return data->gameHeight;
    }
    // With handle 12, sender 3 and value 4, the message "DAMAGE" adds the line "DAMAGE 12 3 4".
    Log() += std::string(message) + " " + std::to_string(object->handle) + " " +
             std::to_string(sender) + " " + std::to_string(value) + "\n";
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyStarTarget(GameObject* object) {
    // These are the three names that CreateStarTarget added, each released once.
    for (uint32_t name : {object->className, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}

// The pointer leads into the shared string, so a caller must copy the text before the next logged
// message or clear.
VELQUIN_EXPORT const char* StarTargetLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void StarTargetClearLog() {
    Log().clear();
}
