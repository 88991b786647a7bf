// The WarpsTester plug-in: stand-ins that log what reaches them, and a map
// object's create and destroy functions that log how they were called.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/plugins/standard/warps/warps_tester_exports.h"

namespace {

using velquin::CreateParam;
using velquin::GameObject;

struct StandIn {
    velquin::Rect rect;
    int32_t layer;
};

// The string is built on first use and shared by all objects of the plug-in, so lines from
// different objects appear in the order they were written.
std::string& Log() {
    static std::string log;
    return log;
}

// Turns a missing text into "(none)", because appending a null pointer to a std::string is
// undefined.
const char* TextOr(const CreateParam* params, int index) {
    const char* text = velquin::ParamText(params, index);
    return text != nullptr ? text : "(none)";
}

// Compares exactly, case included. Both texts must be non-null, so MessageStandIn tests for null
// first.
bool Is(const char* message, const char* name) {
    return std::strcmp(message, name) == 0;
}

// The order is a contract: CreateStandIn reads its parameters by these positions, and
// kStandInTypes lists the types in the same order. A new property also changes the 6 in kKinds.
const char* const kStandInProperties[] = {"Class", "X", "Y", "Width", "Height", "Layer"};
constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;
const uint32_t kStandInTypes[] = {kText, kInt, kInt, kInt, kInt, kInt};
const char* const kCreateNames[] = {kCreateStandIn};
const velquin::KindInfo kKinds[] = {{6, kStandInProperties, kStandInTypes}};
const char* const kNotes[] = {"warps tester"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT int32_t MessageStandIn(GameObject* object, const char* message, int32_t sender,
                                      velquin::MessageValue value);
VELQUIN_EXPORT void DestroyStandIn(GameObject* object);

VELQUIN_EXPORT void CreateStandIn(GameObject* object, const CreateParam* params) {
    const velquin::EngineServices& services = *object->services;
    object->className = services.AddName(TextOr(params, 0));
    object->message = MessageStandIn;
    // Bound before the allocation, so the class name is still released if calloc fails and the
    // function returns early.
    object->destroy = DestroyStandIn;
    auto* standIn = static_cast<StandIn*>(std::calloc(1, sizeof(StandIn)));
    object->privateData = standIn;
    object->privateSize = standIn != nullptr ? sizeof(StandIn) : 0;
    if (standIn == nullptr) {
        return;
    }
    const int32_t x = velquin::ParamInt(params, 1);
    const int32_t y = velquin::ParamInt(params, 2);
    // The parameters give a size but the block keeps edges: X 20 with Width 20 gives a right edge
    // of 40.
    standIn->rect = {x, y, x + velquin::ParamInt(params, 3), y + velquin::ParamInt(params, 4)};
    standIn->layer = velquin::ParamInt(params, 5);
}

VELQUIN_EXPORT int32_t MessageStandIn(GameObject* object, const char* message, int32_t sender,
                                      velquin::MessageValue value) {
    const auto* standIn = static_cast<const StandIn*>(object->privateData);
    // The null test must come first, as Is passes the message to strcmp. The grid's collision
    // message is dropped here to keep it out of the log.
    if (message == nullptr || standIn == nullptr || Is(message, velquin::msg::kCollision)) {
        return velquin::msg::kNotHandled;
    }
    if (Is(message, velquin::msg::kCollisionRect)) {
        object->services->AddCollisionRect(object->handle, &standIn->rect, standIn->layer,
                                           object->map);
        return velquin::msg::kNotHandled;
    }
    // The sender and value are written as decimal numbers, in the form the fixture's Line builds
    // for comparison.
    Log() += std::to_string(object->handle) + " " + message + " " + std::to_string(sender) + " " +
             std::to_string(static_cast<int64_t>(value)) + "\n";
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyStandIn(GameObject* object) {
    object->services->ReleaseName(object->className);
    object->className = 0;
    // The block may be null after a failed allocation, which free accepts. Clearing the pointer
    // and size leaves nothing that refers to freed memory.
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}

VELQUIN_EXPORT void CalcProbeObject(GameObject* object) {
    Log() += "calc " + std::to_string(object->handle) + "\n";
}

// The map object keeps its block and names: this binds a Calc, nothing more.
VELQUIN_EXPORT void CreateProbeObject(GameObject* object, const CreateParam* params) {
    Log() += "create " + std::to_string(object->handle) + " " + TextOr(params, 0) + " " +
             TextOr(params, 1) + " " + TextOr(params, 2) + "\n";
    object->calc = CalcProbeObject;
    object->calcName = object->services->AddName("CalcProbeObject");
}

// Uses nothing but the handle, so it also works on an object whose create function was not found.
VELQUIN_EXPORT void DestroyProbeObject(GameObject* object) {
    Log() += "destroy " + std::to_string(object->handle) + "\n";
}

// The pointer leads into the live log and holds only until the log next changes; the fixture
// copies the text at once.
VELQUIN_EXPORT const char* WarpsTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void WarpsTesterClearLog() {
    Log().clear();
}
