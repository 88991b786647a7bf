// The WallTester plug-in: a wall that only stands in the way.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/player/wall_tester_exports.h"

namespace {

using velquin::GameObject;

// Allocated in CreateWall, owned by the object through privateData and freed in DestroyWall.
struct WallData {
    velquin::Rect rect;
    int32_t layer;
};

template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

const char* const kWallProperties[] = {"Left", "Top", "Right", "Bottom", "Layer"};
// Runs parallel to kWallProperties. The 5 in kKinds counts both arrays, so a new property means
// changing all three.
const uint32_t kWallTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                               velquin::kPropertyInteger, velquin::kPropertyInteger,
                               velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateWall};
const velquin::KindInfo kKinds[] = {{5, kWallProperties, kWallTypes}};
const char* const kNotes[] = {"wall tester"};

}  // namespace

// Hands out pointers to static arrays, which stay valid after the return.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

// The parameters come in the order of kWallProperties: 0 to 3 are the rectangle's sides, 4 is the
// layer.
VELQUIN_EXPORT void CreateWall(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices* services = object->services;
    object->className = services->AddName("WALLCLASS");
    object->calc = Export<velquin::CalcKindFunction>(object, "CalcWall");
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyWall");
    object->message = Export<velquin::MessageKindFunction>(object, "MessageWall");
    object->calcName = services->AddName("CalcWall");
    object->destroyName = services->AddName("DestroyWall");
    object->messageName = services->AddName("MessageWall");
    auto* data = static_cast<WallData*>(std::calloc(1, sizeof(WallData)));
    if (data != nullptr) {
        data->rect = {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
                      velquin::ParamInt(params, 2), velquin::ParamInt(params, 3)};
        data->layer = velquin::ParamInt(params, 4);
    }
    object->privateData = data;
    // If the allocation failed, the size stays 0, and MessageWall declines every message instead
    // of reading a null pointer.
    object->privateSize = data != nullptr ? sizeof(WallData) : 0;
}

// A wall has nothing to do in a step, but CreateWall looks this export up by name.
VELQUIN_EXPORT void CalcWall(GameObject* /*object*/) {}

VELQUIN_EXPORT int32_t MessageWall(GameObject* object, const char* message, int32_t /*sender*/,
                                   velquin::MessageValue /*value*/) {
    if (message == nullptr || std::strcmp(message, velquin::msg::kCollisionRect) != 0 ||
        object->privateSize < sizeof(WallData)) {
        return velquin::msg::kNotHandled;
    }
    const auto* data = static_cast<const WallData*>(object->privateData);
    // The wall registers itself on its own map when asked for its rectangle. The 0 returned
    // afterwards marks the message as answered, unlike kNotHandled.
    object->services->AddCollisionRect(object->handle, &data->rect, data->layer, object->map);
    return 0;
}

VELQUIN_EXPORT void DestroyWall(GameObject* object) {
    // Gives back the four names that CreateWall added, one release for each AddName.
    for (uint32_t name :
         {object->className, object->calcName, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
}
