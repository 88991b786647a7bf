// The WarpTester plug-in: map warps and message logs for the player's tests.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/player/warp_tester_exports.h"
#include "warp_data.h"

namespace {

using velquin::GameObject;
using velquin::MapWarpData;

// A local static, built at its first use. All message logs of the module append to this one
// string, so it shows the order of messages across objects.
std::string& Log() {
    static std::string log;
    return log;
}

// Finds one of the plug-in's own exports through the program. The cast is unchecked: `Function`
// must match the export's real signature.
template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// A null text becomes "", which SetUp depends on when it looks at the first character of the
// instance name.
const char* TextOr(const velquin::CreateParam* params, int index) {
    const char* text = velquin::ParamText(params, index);
    return text != nullptr ? text : "";
}

// The shared start of both kinds. Each name added here is released in DestroyWarpTester, so a name
// added to one must be added to the other.
void SetUp(GameObject* object, const char* className, const char* instanceName, uint32_t size,
           const char* calc, const char* message) {
    const velquin::EngineServices* services = object->services;
    object->className = services->AddName(className);
    // An empty instance name is not registered; the object keeps handle 0.
    object->instanceName = instanceName[0] != '\0' ? services->AddName(instanceName) : 0;
    object->calc = Export<velquin::CalcKindFunction>(object, calc);
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyWarpTester");
    object->message = Export<velquin::MessageKindFunction>(object, message);
    object->calcName = services->AddName(calc);
    object->destroyName = services->AddName("DestroyWarpTester");
    object->messageName = services->AddName(message);
    // The block starts as zeros. Size 0 or a failed allocation leaves it null, and privateSize
    // then says 0, so the size never promises bytes that are not there.
    object->privateData = size > 0 ? std::calloc(1, size) : nullptr;
    object->privateSize = object->privateData != nullptr ? size : 0;
}

// Guards each use of the block as MapWarpData. Tests ask for short blocks on purpose, and those
// must be neither filled nor read. Larger blocks pass.
bool IsWholeWarp(const GameObject* object) {
    return object->privateData != nullptr && object->privateSize >= sizeof(MapWarpData);
}

// The position in this list is the index CreateTestWarp reads: "DestMap" is 8, and kWarpTypes has
// its text type at 8 as well.
const char* const kWarpProperties[] = {"Class",   "Instance", "Size",   "X",
                                       "Y",       "Width",    "Height", "Layer",
                                       "DestMap", "DestX",    "DestY",  "DestLayer"};
constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;
const uint32_t kWarpTypes[] = {kText, kText, kInt,  kInt, kInt, kInt,
                               kInt,  kInt,  kText, kInt, kInt, kInt};
const char* const kLogProperties[] = {"Class"};
const uint32_t kLogTypes[] = {kText};
const char* const kCreateNames[] = {kCreateTestWarp, kCreateMessageLog};
// In the order of kCreateNames. The 12 and the 1 are the lengths of the property arrays and must
// follow any change to them.
const velquin::KindInfo kKinds[] = {{12, kWarpProperties, kWarpTypes},
                                    {1, kLogProperties, kLogTypes}};
const char* const kNotes[] = {"warp tester"};

}  // namespace

// The description points into the constant arrays above, so it holds as long as the plug-in stays
// loaded.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 2, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateTestWarp(GameObject* object, const velquin::CreateParam* params) {
    // Negative sizes are raised to 0 before the cast, which would turn -1 into 4294967295.
    const auto size = static_cast<uint32_t>(std::max(velquin::ParamInt(params, 2), 0));
    SetUp(object, TextOr(params, 0), TextOr(params, 1), size, "CalcTestWarp", "MessageTestWarp");
    // A warp with a short block still has its class, its instance and a zeroed block, but no
    // destination name.
    if (!IsWholeWarp(object)) {
        return;
    }
    MapWarpData warp{};
    warp.x = velquin::ParamInt(params, 3);
    warp.y = velquin::ParamInt(params, 4);
    warp.width = velquin::ParamInt(params, 5);
    warp.height = velquin::ParamInt(params, 6);
    warp.layer = velquin::ParamInt(params, 7);
    // Registered only for a whole block; DestroyWarpTester releases it under the same condition.
    warp.destMap = object->services->AddName(TextOr(params, 8));
    warp.destX = velquin::ParamInt(params, 9);
    warp.destY = velquin::ParamInt(params, 10);
    warp.destLayer = velquin::ParamInt(params, 11);
    std::memcpy(object->privateData, &warp, sizeof(warp));
}

VELQUIN_EXPORT void CalcTestWarp(GameObject* object) {
    if (!IsWholeWarp(object)) {
        return;
    }
    MapWarpData warp;
    std::memcpy(&warp, object->privateData, sizeof(warp));
    // Turns the size back into edges: x 150 and width 40 give a right edge of 190.
    const velquin::Rect rect{warp.x, warp.y, warp.x + warp.width, warp.y + warp.height};
    const velquin::EngineServices* services = object->services;
    uint32_t* hits = services->CheckCollisions(object->handle, &rect, warp.layer, object->map);
    // The warp's own handle ends the list, so the warp never sends the message to itself. A null
    // list means no hits.
    for (const uint32_t* hit = hits; hit != nullptr && *hit != object->handle; ++hit) {
        services->SendObjectMessage(*hit, velquin::msg::kHitWarp,
                                    static_cast<int32_t>(object->handle), 0);
    }
    // The list is the engine's memory and goes back through the engine, after the last read.
    services->FreeEngineMemory(hits);
}

VELQUIN_EXPORT int32_t MessageTestWarp(GameObject* /*object*/, const char* /*message*/,
                                       int32_t /*sender*/, velquin::MessageValue /*value*/) {
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void CreateMessageLog(GameObject* object, const velquin::CreateParam* params) {
    // Four bytes are fewer than a map warp's block, so the shared destroy function does not look
    // for a destination name here.
    SetUp(object, TextOr(params, 0), "", 4, "CalcMessageLog", "MessageMessageLog");
}

// Empty, but SetUp looks it up by name, so it has to be exported.
VELQUIN_EXPORT void CalcMessageLog(GameObject* /*object*/) {}

VELQUIN_EXPORT int32_t MessageMessageLog(GameObject* object, const char* message, int32_t sender,
                                         velquin::MessageValue value) {
    // Null is tested first because strcmp needs a text.
    if (message == nullptr || std::strcmp(message, velquin::msg::kCollisionRect) == 0 ||
        std::strcmp(message, velquin::msg::kCollision) == 0) {
        return velquin::msg::kNotHandled;
    }
    Log() += std::to_string(object->handle) + " " + message + " " + std::to_string(sender) + " " +
             std::to_string(static_cast<int64_t>(value)) + "\n";
    // Even a logged message is reported as not handled, so logging does not change what the sender
    // is told.
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyWarpTester(GameObject* object) {
    const velquin::EngineServices* services = object->services;
    // The destination's handle lives inside the block and must be read before the block is freed.
    if (IsWholeWarp(object)) {
        MapWarpData warp;
        std::memcpy(&warp, object->privateData, sizeof(warp));
        services->ReleaseName(warp.destMap);
    }
    for (uint32_t name : {object->className, object->instanceName, object->calcName,
                          object->destroyName, object->messageName}) {
        services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
}

// The pointer holds only until the next message is logged or the log is cleared; callers that keep
// the text must copy it.
VELQUIN_EXPORT const char* WarpTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void WarpTesterClearLog() {
    Log().clear();
}
