// The TargetDummy test plug-in: see target_dummy_exports.h.
#include <cstring>

#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "tests/plugins/inventory/logging_kind.h"
#include "tests/plugins/inventory/target_dummy_exports.h"

namespace {

using velquin::GameObject;
namespace msg = velquin::msg;

// Makes each created object a rectangle that can be hit, reports where it is and how high it
// counts, and logs the messages it has no answer for. CreateTargetDummy has BindObject set the
// object up and then fills its block; MessageTargetDummy answers from that block, and
// DestroyTargetDummy hands the object to ReleaseObject. The log is reached through KindLog, which
// the two log exports read and empty.
struct DummyData {
    velquin::Rect rect;
    int32_t layer;
    int32_t gameHeight;
};

// A block of any other size is not taken for a DummyData, and the answer is null.
const DummyData* DataOf(const GameObject* object) {
    return object->privateSize == sizeof(DummyData)
               ? static_cast<const DummyData*>(object->privateData)
               : nullptr;
}

// Neither text may be null; MessageTargetDummy tests its message before the first call.
bool Is(const char* message, const char* name) {
    return std::strcmp(message, name) == 0;
}

const char* const kProperties[] = {"Left", "Top", "Right", "Bottom", "Layer", "GameHeight"};
const uint32_t kTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                           velquin::kPropertyInteger, velquin::kPropertyInteger,
                           velquin::kPropertyInteger, velquin::kPropertyInteger};
const char* const kCreateNames[] = {kCreateTargetDummy};
// The 6 counts the entries of both arrays, and CreateTargetDummy reads its parameters 0 to 5 in
// that same order.
const velquin::KindInfo kKinds[] = {{6, kProperties, kTypes}};
const char* const kNotes[] = {"target dummy"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT const char* TargetDummyLog() {
    return velquin::testing::KindLog().c_str();
}

VELQUIN_EXPORT void TargetDummyClearLog() {
    velquin::testing::KindLog().clear();
}

VELQUIN_EXPORT void CreateTargetDummy(GameObject* object, const velquin::CreateParam* params) {
    velquin::testing::BindObject(object, "DUMMYCLASS", "DestroyTargetDummy", "MessageTargetDummy",
                                 sizeof(DummyData));
    // Without a block the parameters are dropped, and the object still exists.
    if (object->privateData != nullptr) {
        *static_cast<DummyData*>(object->privateData) = {
            {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
             velquin::ParamInt(params, 2), velquin::ParamInt(params, 3)},
            velquin::ParamInt(params, 4),
            velquin::ParamInt(params, 5)};
    }
}

VELQUIN_EXPORT int32_t MessageTargetDummy(GameObject* object, const char* message, int32_t sender,
                                          velquin::MessageValue value) {
    const DummyData* data = DataOf(object);
    // The order matters: null is ruled out before Is compares the text.
    if (message == nullptr || data == nullptr || Is(message, msg::kCollision)) {
        return msg::kNotHandled;
    }
    if (Is(message, msg::kCollisionRect)) {
        object->services->AddCollisionRect(object->handle, &data->rect, data->layer, object->map);
        return 0;
    }
    // The position is the rectangle's left top corner: a dummy on {120, 90, 140, 110} answers 120
    // here and 90 for the y position.
    if (Is(message, msg::kGetPosX)) {
        return data->rect.left;
    }
    if (Is(message, msg::kGetPosY)) {
        return data->rect.top;
    }
    if (Is(message, msg::kGetGameHeight)) {
        return data->gameHeight;
    }
    // Only messages that found no answer above get here, so position and height queries leave no
    // line in the log.
    velquin::testing::LogMessage(object, message, sender, value);
    return msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyTargetDummy(GameObject* object) {
    velquin::testing::ReleaseObject(object);
}
