// The FollowerTester plug-in: monsters and a fireball for the follower's tests.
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
#include "tests/plugins/player/follower/follower_tester_exports.h"

namespace {

using velquin::GameObject;
namespace msg = velquin::msg;

// One string shared by all monsters of the plug-in: MessageTestMonster appends to it and the two
// exported log functions read and empty it. It is built on the first call.
std::string& Log() {
    static std::string log;
    return log;
}

// The fields stand in the order of kMonsterProperties, since CreateTestMonster fills them by
// position from parameters 0 to 4.
struct MonsterData {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t layer;
};

// The cast is unchecked, so the compiler catches neither a misspelt name nor a Function type that
// differs from the export's signature.
template <typename Function>
Function Export(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// Each of the four names added here is released once in DestroyFollowerTester; a name added to one
// must be added to the other.
void SetUp(GameObject* object, const char* className, const char* calc, const char* message,
           uint32_t size) {
    const velquin::EngineServices* services = object->services;
    object->className = services->AddName(className);
    object->calc = Export<velquin::CalcKindFunction>(object, calc);
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyFollowerTester");
    object->message = Export<velquin::MessageKindFunction>(object, message);
    object->calcName = services->AddName(calc);
    object->destroyName = services->AddName("DestroyFollowerTester");
    object->messageName = services->AddName(message);
    object->privateData = std::calloc(1, size);
    // A failed allocation leaves the size at 0, which makes Monster answer null, so creation and
    // messages then leave the data alone.
    object->privateSize = object->privateData != nullptr ? size : 0;
}

MonsterData* Monster(GameObject* object) {
    return object->privateSize >= sizeof(MonsterData)
               ? static_cast<MonsterData*>(object->privateData)
               : nullptr;
}

bool Is(const char* message, const char* name) {
    return std::strcmp(message, name) == 0;
}

constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;
const char* const kMonsterProperties[] = {"X", "Y", "Width", "Height", "Layer"};
const uint32_t kMonsterTypes[] = {kInt, kInt, kInt, kInt, kInt};
const char* const kCreateNames[] = {kCreateTestMonster};
// The 5 is the length of both arrays above and must change with them.
const velquin::KindInfo kKinds[] = {{5, kMonsterProperties, kMonsterTypes}};
const char* const kNotes[] = {"follower tester"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateTestMonster(GameObject* object, const velquin::CreateParam* params) {
    SetUp(object, msg::kMonsterClass, "CalcTestMonster", "MessageTestMonster", sizeof(MonsterData));
    if (MonsterData* data = Monster(object)) {
        *data = {velquin::ParamInt(params, 0), velquin::ParamInt(params, 1),
                 velquin::ParamInt(params, 2), velquin::ParamInt(params, 3),
                 velquin::ParamInt(params, 4)};
    }
}

// Does nothing, so a monster moves only by message, but it must stay exported because SetUp looks
// it up by name.
VELQUIN_EXPORT void CalcTestMonster(GameObject* /*object*/) {}

// Only the four getters answer a value. The setters, the collision call and the damage log do
// their work and still fall through to kNotHandled.
VELQUIN_EXPORT int32_t MessageTestMonster(GameObject* object, const char* message, int32_t sender,
                                          velquin::MessageValue value) {
    MonsterData* data = Monster(object);
    if (data == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    const auto number = static_cast<int32_t>(value);
    if (Is(message, msg::kGetPosX)) {
        return data->x;
    }
    if (Is(message, msg::kGetPosY)) {
        return data->y;
    }
    if (Is(message, msg::kGetWidth)) {
        return data->width;
    }
    if (Is(message, msg::kGetHeight)) {
        return data->height;
    }
    if (Is(message, msg::kSetPosX)) {
        data->x = number;
    } else if (Is(message, msg::kSetPosY)) {
        data->y = number;
    } else if (Is(message, msg::kCollisionRect)) {
        // Right and bottom are the last pixels inside, hence the minus 1: x 100 with width 32
        // gives 100 to 131.
        const velquin::Rect rect{data->x, data->y, data->x + data->width - 1,
                                 data->y + data->height - 1};
        object->services->AddCollisionRect(object->handle, &rect, data->layer, object->map);
    } else if (Is(message, msg::kDamage)) {
        // Monster 7 struck by sender 3 for 12 adds the line "7 DAMAGE 3 12".
        Log() += std::to_string(object->handle) + " DAMAGE " + std::to_string(sender) + " " +
                 std::to_string(number) + "\n";
    }
    return msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyFollowerTester(GameObject* object) {
    for (uint32_t name :
         {object->className, object->calcName, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    // After a failed allocation the pointer is null, which free accepts.
    std::free(object->privateData);
    object->privateData = nullptr;
}

// The pointer reaches into the shared string, so a later "DAMAGE" or a clear can invalidate it;
// copy the text before either.
VELQUIN_EXPORT const char* FollowerTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void FollowerTesterClearLog() {
    Log().clear();
}
