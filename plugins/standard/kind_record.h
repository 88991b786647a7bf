// What every kind of the standard plug-in shares: its record set up and torn
// down the same way, its block trusted only at its own size, and its picture
// queued at the map's sort point of its feet.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::standard {

inline const EngineServices& Services(const GameObject* object) {
    return *object->services;
}

// Binds the exports Calc<kind>, Destroy<kind> and Message<kind> by name, each
// with its name handle; one this plug-in lacks stays empty and unnamed. The
// class and instance names may be null: none.
void SetUpRecord(GameObject* object, const char* kind, const char* className,
                 const char* instanceName);

// Releases the names the set-up took and frees the block.
void TearDownRecord(GameObject* object);

// A zeroed block of the kind's layout made the object's own; null when none
// could be had.
template <typename Block>
Block* AllocateBlock(GameObject* object) {
    auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block)));
    object->privateData = block;
    object->privateSize = block != nullptr ? sizeof(Block) : 0;
    return block;
}

// The object's block, only when it has the kind's size: a saved game can
// bring a block of any size.
template <typename Block>
Block* BlockOf(GameObject* object) {
    if (object->privateData == nullptr || object->privateSize != sizeof(Block)) {
        return nullptr;
    }
    return static_cast<Block*>(object->privateData);
}

// The whole part of a coordinate. A block loaded from a saved game may hold
// any float: those beyond the integers' range give the nearest end, NaN 0.
inline int32_t WholePixel(double value) {
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// A pixel offset that a loaded block's values cannot carry past 32 bits.
inline int32_t Offset(int32_t pixel, int64_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixel} + by,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Whether the object's map is the one shown: kinds that draw do nothing else.
inline bool IsOnShownMap(const GameObject* object) {
    return object->map == Services(object).GetCurrentMap();
}

// A text parameter as a name handle; 0 for a missing text.
uint32_t NameParam(const GameObject* object, const CreateParam* params, size_t index);

// A text parameter as an animation handle; 0 for a missing text.
uint32_t AnimationParam(const GameObject* object, const CreateParam* params, size_t index);

// The instance name of a kind placed at (x, y): "<kind>-<x>-<y>".
std::string PlacedName(const char* kind, int32_t x, int32_t y);

// The rectangle of that size at (x, y); an edge that would lie beyond the
// coordinates' range stays at its end: a saved game can bring any size.
Rect RectOfSize(int32_t x, int32_t y, int32_t width, int32_t height);

// The objects that a collision test of the rectangle on the layer of the
// object's map finds, in the order found, the object itself not among them.
// A copy: what is told of the test may move or remove objects, the tester too.
std::vector<uint32_t> ObjectsIn(const GameObject* object, const Rect& rect, int32_t layer);

// Whether a message is the one named; a null message is none.
inline bool IsMessage(const char* message, const char* name) {
    return message != nullptr && std::strcmp(message, name) == 0;
}

// A query a kind answers with a value of its own.
struct QueryAnswer {
    const char* name;
    int32_t value;
};

// The value of the query the message names; kNotHandled for any other.
int32_t AnswerQuery(const char* message, std::initializer_list<QueryAnswer> answers);

// Queues the image at (x, y) on the layer, sorted at the middle of its bottom
// edge, with the draw kind.
void QueueAtFeet(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t layer,
                 int32_t kind);

// The other object's block as a player's, only when the object is of the
// player class and its block is a whole PlayerData: a follower shares the
// class with a smaller block, and a script's scene object can talk too.
PlayerData* PlayerBlockOf(const GameObject* asker, uint32_t other);

// The sound of something picked up.
void PlayPickUpSound(const GameObject* object);

// Plays the sound whose file the name handle holds; no handle or an empty
// text plays nothing.
void PlayNamedSound(const GameObject* object, uint32_t name);

// The pick-up sound and `count` of the item into the player's inventory.
void GiveItems(const GameObject* giver, const PlayerData& taker, const char* item, int32_t count);

}  // namespace velquin::standard
