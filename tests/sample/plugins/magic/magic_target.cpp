// A test kind of class "Monster" that a spell may strike: a square that it
// registers in the collision grid at every step, and a log of the blows it
// takes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "messages.h"
#include "plugin_export.h"
#include "tests/sample/plugins/magic/magic_target_exports.h"

namespace {

using velquin::GameObject;

// Backs a test object whose whole state is one heap block, so that spells can be checked by what
// they send it. The create function fills the object's names, handlers and private block; the
// message handler then answers from that block, registers the square, or appends a blow to a log.
// That log belongs to the plug-in rather than to one object, so all targets write to it and it
// outlives them. Destruction gives back the names and the block.
struct TargetData {
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t size;
};

// Built on first use and shared by every target; the handle in each line tells them apart.
std::string& Log() {
    static std::string log;
    return log;
}

// The size is compared before the cast, so a block of any other length yields null instead of
// being read as coordinates.
TargetData* Data(GameObject* object) {
    return object->privateSize == sizeof(TargetData) ? static_cast<TargetData*>(object->privateData)
                                                     : nullptr;
}

}  // namespace

VELQUIN_EXPORT const char* MagicTargetLog() {
    // The pointer is into the live string: a later blow or a clear may invalidate it, so a caller
    // copies the text first.
    return Log().c_str();
}

VELQUIN_EXPORT void MagicTargetClearLog() {
    Log().clear();
}

// Params: x, y, layer and the side of its square.
VELQUIN_EXPORT void CreateMagicTarget(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices& services = *object->services;
    object->className = services.AddName(velquin::msg::kMonsterClass);
    object->instanceName = services.AddName("target");
    // Each handler is recorded twice, as the function's address and as its exported name in the
    // name table.
    object->destroy = reinterpret_cast<velquin::DestroyKindFunction>(
        services.FindPluginFunction("DestroyMagicTarget"));
    object->message = reinterpret_cast<velquin::MessageKindFunction>(
        services.FindPluginFunction("MessageMagicTarget"));
    object->destroyName = services.AddName("DestroyMagicTarget");
    object->messageName = services.AddName("MessageMagicTarget");
    auto* data = static_cast<TargetData*>(std::calloc(1, sizeof(TargetData)));
    *data = {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
             velquin::ParamInt(params, 2), velquin::ParamInt(params, 3)};
    // Pointer and size are set together, since Data() accepts the block only when the size
    // matches.
    object->privateData = data;
    object->privateSize = sizeof(TargetData);
}

VELQUIN_EXPORT int32_t MessageMagicTarget(GameObject* object, const char* message, int32_t sender,
                                          velquin::MessageValue value) {
    namespace msg = velquin::msg;
    const TargetData* data = Data(object);
    if (data == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        // The corner plus the side gives the far edges: x 200 with size 16 spans 200 to 216.
        const velquin::Rect rect{data->x, data->y, data->x + data->size, data->y + data->size};
        object->services->AddCollisionRect(object->handle, &rect, data->layer, object->map);
        return 0;
    }
    if (std::strcmp(message, msg::kDamage) == 0) {
        // One blow of 5 points from object 3 on object 7 adds "DAMAGE 7 5 3" and a newline.
        Log() += "DAMAGE " + std::to_string(object->handle) + " " + std::to_string(value) + " " +
                 std::to_string(sender) + "\n";
        return 0;
    }
    // The square's one size answers both width and height; a message that matches no query falls
    // through to kNotHandled.
    for (const auto& [query, answer] :
         {std::pair{msg::kGetPosX, data->x}, std::pair{msg::kGetPosY, data->y},
          std::pair{msg::kGetWidth, data->size}, std::pair{msg::kGetHeight, data->size},
          std::pair{msg::kGetLayer, data->layer}}) {
        if (std::strcmp(message, query) == 0) {
            return answer;
        }
    }
    return msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyMagicTarget(GameObject* object) {
    const velquin::EngineServices& services = *object->services;
    // These are the four names added at creation, each released once so that the name table
    // returns to its earlier count.
    for (uint32_t name :
         {object->className, object->instanceName, object->destroyName, object->messageName}) {
        services.ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
}
