// The animated object: one sequence of an animation played at a place on the
// map, for ever or a given number of runs (decorations, footprints, effects).
// The program carries and exports this same kind beside the plug-in.
#include <cstdint>
#include <cstring>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

// The block starts zeroed, so image, width and height answer 0 until the first CalcAnimObject on
// the shown map fills them in.
struct AnimObjectBlock {
    float x;
    float y;
    int32_t layer;
    int32_t width;  // of the image drawn last
    int32_t height;
    uint32_t image;
    uint32_t animation;
    int32_t group;     // the sequence played
    int32_t bltType;   // the draw kind
    int32_t animRuns;  // runs left; 0 or less plays for ever
    uint8_t doCollide;
};

// Positions in the creation parameters, from 0 for kXPos to 7 for kDoCollide. Inserting one in the
// middle shifts the meaning of those after it.
enum Param : size_t { kXPos, kYPos, kLayer, kAnimName, kGroup, kBltType, kAnimRuns, kDoCollide };

// Counts the run that has just ended; true when it was the last one.
bool FinishedLastRun(const EngineServices& services, AnimObjectBlock& block) {
    // With animRuns 3, the first two ends leave 2 and 1 and the third returns true. A start of 0
    // drops to -1 at the first end, and from then on the negative test skips the counting.
    if (block.animRuns < 0 || !services.IsAnimationDone(block.animation, block.group)) {
        return false;
    }
    return block.animRuns-- == 1;
}

// The rectangle has the size of the image fetched last, so it follows the animation frame by frame
// and is empty before the first one.
void RegisterCollision(const GameObject* object, const AnimObjectBlock& block) {
    if (block.doCollide == 0) {
        return;
    }
    const auto left = static_cast<int32_t>(block.x);
    const auto top = static_cast<int32_t>(block.y);
    const Rect rect{left, top, left + block.width, top + block.height};
    Services(object).AddCollisionRect(object->handle, &rect, block.layer, object->map);
}

}  // namespace

// The record is bound before the block is allocated. If the allocation fails the object still has
// its handlers, and each of them finds no block through BlockOf and leaves it alone.
VELQUIN_EXPORT void CreateAnimObject(GameObject* object, const CreateParam* params) {
    const char* animName = ParamText(params, kAnimName);
    SetUpRecord(object, "AnimObject", "AnimObject", animName);
    auto* block = AllocateBlock<AnimObjectBlock>(object);
    if (block == nullptr) {
        return;
    }
    const EngineServices& services = Services(object);
    block->x = static_cast<float>(ParamInt(params, kXPos));
    block->y = static_cast<float>(ParamInt(params, kYPos));
    block->layer = ParamInt(params, kLayer);
    block->group = ParamInt(params, kGroup);
    block->bltType = ParamInt(params, kBltType);
    block->animRuns = ParamInt(params, kAnimRuns);
    block->doCollide = ParamInt(params, kDoCollide) != 0 ? 1 : 0;
    // A missing name leaves the handle 0, which CalcAnimObject takes as the sign to destroy the
    // object.
    block->animation = animName != nullptr ? services.CreateAnimation(animName) : 0;
    services.ResetAnimation(block->animation, block->group);
}

VELQUIN_EXPORT void CalcAnimObject(GameObject* object) {
    auto* block = BlockOf<AnimObjectBlock>(object);
    // Off the shown map nothing is drawn and no run is counted, so a limited effect keeps its
    // remaining runs until its map is shown.
    if (block == nullptr || !IsOnShownMap(object)) {
        return;
    }
    const EngineServices& services = Services(object);
    if (block->animation == 0) {
        services.DestroyObject(object->handle);
        return;
    }
    block->image = services.GetAnimationImage(block->animation, block->group);
    block->width = services.GetImageWidth(block->image);
    block->height = services.GetImageHeight(block->image);
    // The runs are counted before drawing, so the step that ends the last run draws nothing.
    // Return right after the request: DestroyAnimObject frees the block.
    if (FinishedLastRun(services, *block)) {
        services.DestroyObject(object->handle);
        return;
    }
    if (block->image == 0) {
        return;
    }
    int32_t x = static_cast<int32_t>(block->x);
    int32_t y = static_cast<int32_t>(block->y);
    // The sort point is the object's own position, not the middle of the image's bottom edge as in
    // QueueAtFeet.
    services.QueueSprites(1, &block->image, &x, &y, x, y, block->layer, block->bltType, 0);
}

VELQUIN_EXPORT void DestroyAnimObject(GameObject* object) {
    if (const auto* block = BlockOf<AnimObjectBlock>(object)) {
        // The animation handle lives in the block, so it has to be released before TearDownRecord
        // frees that block.
        Services(object).ReleaseAnimation(block->animation);
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageAnimObject(GameObject* object, const char* message,
                                         int32_t /*sender*/, MessageValue value) {
    auto* block = BlockOf<AnimObjectBlock>(object);
    if (block == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        RegisterCollision(object, *block);
    } else if (std::strcmp(message, msg::kGetPosX) == 0) {
        return static_cast<int32_t>(block->x);
    } else if (std::strcmp(message, msg::kGetPosY) == 0) {
        return static_cast<int32_t>(block->y);
    } else if (std::strcmp(message, msg::kGetWidth) == 0) {
        return block->width;
    } else if (std::strcmp(message, msg::kGetHeight) == 0) {
        return block->height;
    } else if (std::strcmp(message, msg::kGetFrame) == 0) {
        return static_cast<int32_t>(block->image);
    } else if (std::strcmp(message, msg::kSetState) == 0) {
        // Only the sequence changes: the animation is not reset and the runs left carry over to
        // the new sequence.
        block->group = static_cast<int32_t>(value);
    }
    return msg::kNotHandled;
}

}  // namespace velquin::standard
