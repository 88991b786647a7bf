// The StrikeDummy test plug-in: see strike_dummy_exports.h.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "tests/plugins/inventory/moves/strike_dummy_exports.h"

namespace {

using velquin::GameObject;
namespace msg = velquin::msg;

// Provides a passive target object that registers a rectangle for collisions and records the
// moves' messages as text. The engine learns of the kind through GetDLLInfo, and CreateStrikeDummy
// then fills in this block and ties the object to its message and destroy functions. All dummies
// write to one log, which outlives them and grows until StrikeDummyClearLog empties it.
struct DummyData {
    velquin::Rect rect;
    int32_t layer;
};

// Built on first use and shared by every dummy, so lines from several targets stand in the order
// the messages arrived.
std::string& Log() {
    static std::string log;
    return log;
}

// Looks an export up by name and casts it unchecked, so the caller must ask for the type that
// matches the function's real signature.
template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// Compares the text, not the pointers, as the message may come from another module with its own
// copy of the string.
bool IsLogged(const char* message) {
    for (const char* logged :
         {msg::kDamage, msg::kParalyze, msg::kPushX, msg::kPushY, msg::kIncMp}) {
        if (std::strcmp(message, logged) == 0) {
            return true;
        }
    }
    return false;
}

// The order is a contract with CreateStrikeDummy, which reads the parameters by index: 0 is Left
// and 4 is Layer.
const char* const kProperties[] = {"Left", "Top", "Right", "Bottom", "Layer"};
const uint32_t kTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                           velquin::kPropertyInteger, velquin::kPropertyInteger,
                           velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateStrikeDummy};
// The 5 must match the length of both arrays above.
const velquin::KindInfo kKinds[] = {{5, kProperties, kTypes}};
const char* const kNotes[] = {"strike dummy"};

}  // namespace

// Hands out pointers to the tables above, which is why they are static data and not locals.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

// The pointer leads into the live log, so the next logged message or a clear may invalidate it;
// copy the text first.
VELQUIN_EXPORT const char* StrikeDummyLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void StrikeDummyClearLog() {
    Log().clear();
}

VELQUIN_EXPORT void CreateStrikeDummy(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices* services = object->services;
    // Each of the three names added here is released once in DestroyStrikeDummy.
    object->className = services->AddName("DUMMYCLASS");
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyStrikeDummy");
    object->message = Export<velquin::MessageKindFunction>(object, "MessageStrikeDummy");
    object->destroyName = services->AddName("DestroyStrikeDummy");
    object->messageName = services->AddName("MessageStrikeDummy");
    auto* data = static_cast<DummyData*>(std::calloc(1, sizeof(DummyData)));
    if (data != nullptr) {
        data->rect = {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
                      velquin::ParamInt(params, 2), velquin::ParamInt(params, 3)};
        data->layer = velquin::ParamInt(params, 4);
    }
    object->privateData = data;
    // A failed allocation leaves size 0, which makes MessageStrikeDummy turn every message away
    // before it touches the null block.
    object->privateSize = data != nullptr ? sizeof(DummyData) : 0;
}

VELQUIN_EXPORT int32_t MessageStrikeDummy(GameObject* object, const char* message, int32_t sender,
                                          velquin::MessageValue value) {
    if (message == nullptr || object->privateSize < sizeof(DummyData)) {
        return msg::kNotHandled;
    }
    const auto* data = static_cast<const DummyData*>(object->privateData);
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        // Uses the object's current map but the layer given at creation.
        object->services->AddCollisionRect(object->handle, &data->rect, data->layer, object->map);
    } else if (std::strcmp(message, msg::kGetPosX) == 0) {
        return data->rect.left;
    } else if (std::strcmp(message, msg::kGetPosY) == 0) {
        return data->rect.top;
    } else if (IsLogged(message)) {
        // A hit of 21 from object 3 on dummy 12 becomes "DAMAGE 12 3 21" and a line break.
        Log() += std::string(message) + " " + std::to_string(object->handle) + " " +
                 std::to_string(sender) + " " + std::to_string(value) + "\n";
    }
    // Logged messages end here too: recording one does not count as handling it.
    return msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyStrikeDummy(GameObject* object) {
    for (uint32_t name : {object->className, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    // The block came from calloc, so it goes back through free, which accepts null if that
    // allocation failed.
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}
