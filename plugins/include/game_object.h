// The record the program keeps for every object on a map, and the four
// functions through which a plug-in kind gives it behaviour.
//
// A kind named Kind exports Create<Kind>, Calc<Kind>, Destroy<Kind> and
// Message<Kind> with the signatures below. Create fills the record: names,
// the other three functions (found through FindPluginFunction), the name
// handles of their exports, the private block and the message queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "create_params.h"

namespace velquin {

struct EngineServices;
struct GameObject;

// A message value as sending passes it: wide enough for a text's address.
using MessageValue = intptr_t;

using CreateKindFunction = void (*)(GameObject* object, const CreateParam* params);
using CalcKindFunction = void (*)(GameObject* object);
using DestroyKindFunction = void (*)(GameObject* object);
// Answers -1 for a message name the kind does not handle.
using MessageKindFunction = int32_t (*)(GameObject* object, const char* message, int32_t sender,
                                        MessageValue value);

// Fields in their defined order; the byte in the comment is the field's
// position in the saved form, where pointers are written as 0.
struct GameObject {
    uint32_t className;              // 0: name handle, set by Create
    uint32_t instanceName;           // 4: name handle, set by Create
    uint32_t handle;                 // 8: own handle in the object table
    const EngineServices* services;  // 12
    uint32_t messageQueue;           // 16: 0 = none
    CreateKindFunction create;       // 20: the export that made the object
    CalcKindFunction calc;           // 24
    DestroyKindFunction destroy;     // 28
    MessageKindFunction message;     // 32
    uint32_t createName;             // 36: name handles of the exports, used to
    uint32_t calcName;               // 40  bind the functions again after a load;
    uint32_t destroyName;            // 44  nothing sets createName
    uint32_t messageName;            // 48
    uint32_t privateSize;            // 52: bytes of the private block
    void* privateData;               // 56: the kind's block, malloc'd and freed by the kind
    uint8_t fresh;                   // 60: 1 when made, 0 before each COLLISIONRECT
    uint8_t reserved[3];             // 61: zero
    uint32_t map;                    // 64: handle of the object's map; 0 = none
};

static_assert(std::is_standard_layout_v<GameObject> && std::is_trivially_copyable_v<GameObject>,
              "records are zero-filled and written field by field");

// Size of a record's saved form, which is followed by the private block.
inline constexpr size_t kGameObjectSavedSize = 68;

}  // namespace velquin
