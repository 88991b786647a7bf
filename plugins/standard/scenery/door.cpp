// The door: opens for good once something stands in its doorway facing the
// way the door opens, and is drawn closed (frame 0) or open (frame 1).
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

struct DoorBlock {
    uint32_t animation;
    int32_t dir;  // the facing that opens it
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t open;  // also the frame drawn
};

// The doorway: the middle half of its 64 by 64 picture.
Rect Doorway(const DoorBlock& door) {
    return {door.x + 16, door.y, door.x + 48, door.y + 64};
}

bool SomeoneEntersFacing(const GameObject* object, const DoorBlock& door) {
    const EngineServices& services = Services(object);
    const auto self = static_cast<int32_t>(object->handle);
    for (const uint32_t hit : ObjectsIn(object, Doorway(door), door.layer)) {
        if (services.SendObjectMessage(hit, msg::kGetDir, self, 0) == door.dir) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Dir, AnimName, XPos, YPos, Layer.
VELQUIN_EXPORT void CreateDoor(GameObject* object, const CreateParam* params) {
    const int32_t x = ParamInt(params, 2);
    const int32_t y = ParamInt(params, 3);
    SetUpRecord(object, "Door", "Door", PlacedName("Door", x, y).c_str());
    DoorBlock* door = AllocateBlock<DoorBlock>(object);
    if (door == nullptr) {
        return;
    }
    door->animation = AnimationParam(object, params, 1);
    door->dir = ParamInt(params, 0);
    door->x = x;
    door->y = y;
    door->layer = ParamInt(params, 4);
}

VELQUIN_EXPORT void CalcDoor(GameObject* object) {
    DoorBlock* door = BlockOf<DoorBlock>(object);
    if (door == nullptr || !IsOnShownMap(object)) {
        return;
    }
    if (door->open == 0 && SomeoneEntersFacing(object, *door)) {
        door->open = 1;
    }
    const uint32_t image = Services(object).GetAnimationFrameImage(door->animation, 0, door->open);
    QueueAtFeet(object, image, door->x, door->y, door->layer, 1);
}

VELQUIN_EXPORT void DestroyDoor(GameObject* object) {
    if (const DoorBlock* door = BlockOf<DoorBlock>(object)) {
        Services(object).ReleaseAnimation(door->animation);
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageDoor(GameObject* object, const char* message, int32_t /*sender*/,
                                   MessageValue value) {
    DoorBlock* door = BlockOf<DoorBlock>(object);
    if (door == nullptr) {
        return msg::kNotHandled;
    }
    if (IsMessage(message, msg::kGetGameHeight)) {
        return msg::kBodyHeight;
    }
    if (IsMessage(message, msg::kSetState)) {
        door->open = static_cast<int32_t>(value);
    }
    return msg::kNotHandled;
}

}  // namespace velquin::standard
