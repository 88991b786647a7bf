// The table of engine services: everything a plug-in may ask of the program.
//
// The program hands the table's address to every plug-in function it calls:
// in each GameObject, as the first argument of menu and conversation
// functions, and to SetGlobalVariables. The slots are listed, in their fixed
// order, in engine_services.def; this struct is generated from that list.
//
// Types of the interface:
// - handles (names, objects, images, maps, fonts, ...) are uint32_t, 0 = none;
// - a bool or byte argument is an int32_t whose low byte counts;
// - a yes/no answer is a bool;
// - texts are const char*, or char* where the service writes the buffer;
// - a message sent now carries a pointer-sized MessageValue (a text's address
//   fits); posted messages keep 32-bit values, so nothing posts an address;
// - texts and blocks that a service returns belong to the program, except the
//   handle arrays and hit lists, which go back through FreeEngineMemory;
// - blocks that cross between the program and plug-ins use malloc and free.
//
// Call a slot only through its typed member: floats travel in other registers
// than integers, so an untyped call would pass them wrongly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "create_params.h"
#include "game_object.h"

namespace velquin {

// A rectangle in pixels; all four edges belong to it.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A loaded conversation, owned by the program; plug-ins only hold its address.
class Conversation;

inline constexpr size_t kEngineServiceCount = 229;

struct EngineServices {
#define VELQUIN_SERVICE(slot, result, name, parameters, null) result(*name) parameters;
#include "engine_services.def"
};

#define VELQUIN_SERVICE(slot, result, name, parameters, null)               \
    static_assert(offsetof(EngineServices, name) == (slot) * sizeof(void*), \
                  "slot " #slot " (" #name ") is out of place");
#include "engine_services.def"

static_assert(sizeof(EngineServices) == kEngineServiceCount * sizeof(void*),
              "the table holds exactly its slots");

}  // namespace velquin
