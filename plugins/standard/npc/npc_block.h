// The private block of the walking character. Saved games hold it byte for
// byte: fixed widths, no pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velquin::standard {

namespace npc_state {
inline constexpr int32_t kStanding = 0;
inline constexpr int32_t kWalking = 1;
inline constexpr int32_t kTalking = 3;
}  // namespace npc_state

namespace npc_type {
inline constexpr int32_t kStands = 0;
inline constexpr int32_t kWanders = 1;
inline constexpr int32_t kWalksToTarget = 2;
}  // namespace npc_type

struct NpcBlock {
    float x;  // top-left corner of the frame, map pixels
    float y;
    int32_t layer;
    int32_t width;  // of the image drawn last; 32 by 64 until one is drawn
    int32_t height;
    float vx;  // this step's movement
    float vy;
    float speed;
    int32_t state;
    int32_t previousState;
    int32_t facing;  // 0 down, 1 right, 2 up, 3 left
    int32_t targetX;
    int32_t targetY;
    uint32_t image;   // drawn last, "GETFRAME"
    uint32_t pusher;  // the object that walked into it this step; 0 none
    int32_t type;
    int32_t convNode;     // the entry of the map's conversation it starts at
    int32_t countdown;    // steps left of the wanderer's course
    int32_t mapType;      // the type the map gave it, which "SCRIPT_RELEASE" brings back
    int32_t savedFacing;  // when the last talk began
    uint32_t standAnimation;
    uint32_t walkAnimation;
};

static_assert(std::is_standard_layout_v<NpcBlock> && sizeof(NpcBlock) == 88);
static_assert(offsetof(NpcBlock, vx) == 20 && offsetof(NpcBlock, state) == 32 &&
              offsetof(NpcBlock, image) == 52 && offsetof(NpcBlock, type) == 60 &&
              offsetof(NpcBlock, savedFacing) == 76 && offsetof(NpcBlock, walkAnimation) == 84);

}  // namespace velquin::standard
