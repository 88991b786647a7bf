// The bush: stands in the way until a player's strike cuts it; then its leaf
// animation plays where LeafX, LeafY put it, and once that has played through
// the bush removes itself.
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

constexpr int32_t kStanding = 0;
constexpr int32_t kCut = 1;  // also the sequence of the leaf animation

struct BushBlock {
    uint32_t animation;
    uint32_t image;  // drawn last
    int32_t x;
    int32_t y;
    int32_t width;  // of the image drawn last
    int32_t height;
    int32_t layer;
    int32_t state;  // kStanding or kCut, the sequence drawn
    int32_t leafX;  // where the leaf animation is drawn, from (x, y)
    int32_t leafY;
    int32_t offsetX;  // (leafX, leafY) in the steps it is drawn cut, else 0
    int32_t offsetY;
};

// Standing it fills its picture; cut, only the picture's bottom right pixel
// is left to find it by.
Rect Body(const BushBlock& bush) {
    const int32_t right = bush.x + bush.width;
    const int32_t bottom = bush.y + bush.height;
    if (bush.state == kStanding) {
        return {bush.x, bush.y, right, bottom};
    }
    return {right - 1, bottom - 1, right, bottom};
}

}  // namespace

// XPos, YPos, Layer, AnimName, LeafX, LeafY.
VELQUIN_EXPORT void CreateBush(GameObject* object, const CreateParam* params) {
    const int32_t x = ParamInt(params, 0);
    const int32_t y = ParamInt(params, 1);
    SetUpRecord(object, "Bush", "Bush", PlacedName("Bush", x, y).c_str());
    BushBlock* bush = AllocateBlock<BushBlock>(object);
    if (bush == nullptr) {
        return;
    }
    bush->animation = AnimationParam(object, params, 3);
    bush->x = x;
    bush->y = y;
    bush->layer = ParamInt(params, 2);
    bush->leafX = ParamInt(params, 4);
    bush->leafY = ParamInt(params, 5);
}

VELQUIN_EXPORT void CalcBush(GameObject* object) {
    BushBlock* bush = BlockOf<BushBlock>(object);
    if (bush == nullptr) {
        return;
    }
    bush->offsetX = 0;
    bush->offsetY = 0;
    if (!IsOnShownMap(object)) {
        return;
    }
    const EngineServices& services = Services(object);
    bush->image = services.GetAnimationImage(bush->animation, bush->state);
    if (bush->state == kCut) {
        bush->offsetX = bush->leafX;
        bush->offsetY = bush->leafY;
        if (services.IsAnimationDone(bush->animation, kCut)) {
            // The destroy frees the block and the record: nothing of either
            // may be touched after it.
            services.DestroyObject(object->handle);
            return;
        }
    }
    bush->width = services.GetImageWidth(bush->image);
    bush->height = services.GetImageHeight(bush->image);
    if (bush->image == 0) {
        return;
    }
    // The leaves fly where LeafX, LeafY say, but sort at the bush's own feet.
    int32_t x = bush->x + bush->offsetX;
    int32_t y = bush->y + bush->offsetY;
    services.QueueSprites(1, &bush->image, &x, &y, bush->x + bush->width / 2,
                          bush->y + bush->height, bush->layer, 1, 0);
}

VELQUIN_EXPORT void DestroyBush(GameObject* object) {
    if (const BushBlock* bush = BlockOf<BushBlock>(object)) {
        Services(object).ReleaseAnimation(bush->animation);
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageBush(GameObject* object, const char* message, int32_t sender,
                                   MessageValue /*value*/) {
    BushBlock* bush = BlockOf<BushBlock>(object);
    if (bush == nullptr) {
        return msg::kNotHandled;
    }
    const EngineServices& services = Services(object);
    if (IsMessage(message, msg::kTalk)) {
        services.SendObjectMessage(static_cast<uint32_t>(sender), msg::kAttackMe,
                                   static_cast<int32_t>(object->handle), 0);
    } else if (IsMessage(message, msg::kDamage)) {
        if (bush->state == kStanding) {
            bush->state = kCut;
            // The leaves fly from their first frame on.
            services.ResetAnimation(bush->animation, kCut);
        }
    } else if (IsMessage(message, msg::kCollisionRect)) {
        const Rect body = Body(*bush);
        services.AddCollisionRect(object->handle, &body, bush->layer, object->map);
    } else if (IsMessage(message, msg::kGetPosX)) {
        return bush->x + bush->offsetX;
    } else if (IsMessage(message, msg::kGetPosY)) {
        return bush->y + bush->offsetY;
    } else if (IsMessage(message, msg::kGetWidth)) {
        return bush->width;
    } else if (IsMessage(message, msg::kGetHeight)) {
        return bush->height;
    } else if (IsMessage(message, msg::kGetLayer)) {
        return bush->layer;
    } else if (IsMessage(message, msg::kGetFrame)) {
        return static_cast<int32_t>(bush->image);
    }
    return msg::kNotHandled;
}

}  // namespace velquin::standard
