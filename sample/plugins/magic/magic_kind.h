// What the spell kinds share: their record's set-up and tear-down, their
// blocks, the clock, and the checks of the objects that the parameters name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "messages.h"

namespace velquin::magic {

// The class of every spell object: a frozen player struggles against the
// nearest one.
inline constexpr const char* kMagicClass = "Magic";
// Every spell holds a use of its own plug-in while it lives, so that its
// functions stay loaded when the caster that loaded the plug-in is gone.
inline constexpr const char* kMagicLibrary = "magic.dll";

inline constexpr int32_t kDrawTransparent = 1;

inline const EngineServices& Services(const GameObject* object) {
    return *object->services;
}

// The game's millisecond clock.
uint32_t Now();

// Whether the id names a live object of that class.
bool IsLiveOfClass(const EngineServices& services, uint32_t object, const char* className);

// The map an object stands on. Players belong to no map (their record's map
// is 0, so that purging a map never takes them): a whole player's block names
// hers; any other object without a map is on the map shown.
uint32_t MapOf(const EngineServices& services, uint32_t object);

// An object's centre, from its answers to the position and size queries.
struct Point {
    int32_t x;
    int32_t y;
};
Point CentreOf(const EngineServices& services, uint32_t object);

// Whether the record is still the live object of its handle: a message the
// spell sent may have ended it.
inline bool StillLives(const GameObject* object, uint32_t handle) {
    return object->services->GetGameObject(handle) == object;
}

// The whole part of a coordinate; a block from a saved game may hold any
// float: those beyond the integers' range give the nearest end, NaN gives 0.
inline int32_t Whole(float value) {
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

// A facing from a parameter: 0 to 3, anything else faces down.
int32_t Facing(int32_t value);

// A parameter as an object id: negative values name none.
inline uint32_t IdParam(const CreateParam* params, size_t index) {
    const int32_t value = ParamInt(params, index);
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

// Gives back the record's names and frees the block.
void TearDownSpell(GameObject* object);

// The kind's block, or null when the record holds a block of another size
// (a saved game may bring one).
template <typename Block>
Block* BlockOf(GameObject* object) {
    if (object == nullptr || object->privateData == nullptr ||
        object->privateSize != sizeof(Block)) {
        return nullptr;
    }
    return static_cast<Block*>(object->privateData);
}

// Ends the object; its kind returns at once after calling this.
inline void EndSpell(const GameObject* object) {
    Services(object).DestroyObject(object->handle);
}

// Queues the image with its top-left corner at (x, y), sorted at its bottom
// centre, on the object's map when that map is shown.
void QueueImage(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t layer);

// Answers the position and size queries of a spell drawn with its top-left
// corner at (x, y); kNotHandled for other messages.
int32_t AnswerPlace(const char* message, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t layer);

// The record of a spell object of class "Magic" whose handlers are the
// exports Calc<kind>, Destroy<kind> and Message<kind>.
void SetUpRecord(GameObject* object, const char* kind);

// The record as above, and a zeroed block of the kind.
template <typename Block>
Block* SetUpSpell(GameObject* object, const char* kind) {
    SetUpRecord(object, kind);
    auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block)));
    if (block != nullptr) {
        object->privateData = block;
        object->privateSize = sizeof(Block);
    }
    return block;
}

}  // namespace velquin::magic
