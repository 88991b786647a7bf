// The private block of a follower, the light ball that trails a player. Its
// first fields lie where PlayerData keeps the same ones, so that the players'
// queries find a follower's position, size, layer and facing at the same
// bytes; the rest is the follower's own. Saved games hold it byte for byte:
// fixed widths, no pointers, spare bytes zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "player_data.h"

namespace velquin {

// What a follower is doing (the `behaviour` field).
namespace follower_behaviour {
inline constexpr int32_t kChase = 0;
inline constexpr int32_t kRetreat = 1;
inline constexpr int32_t kHover = 2;
inline constexpr int32_t kReturn = 3;
inline constexpr int32_t kShoot = 4;
}  // namespace follower_behaviour

// How it moves and what it shows (the `state` field).
namespace follower_state {
inline constexpr int32_t kDarting = 0;
inline constexpr int32_t kIdle = 1;
inline constexpr int32_t kDrifting = 2;
inline constexpr int32_t kBursting = 3;
}  // namespace follower_state

struct FollowerData {
    float x;                     // 0: left edge of the image, map pixels
    float y;                     // 4: top edge
    int32_t layer;               // 8
    int32_t width;               // 12: of the image drawn last
    int32_t height;              // 16
    float vx;                    // 20: movement of this step
    float vy;                    // 24
    float speed;                 // 28: pixels per step along each axis
    int32_t state;               // 32: a follower_state
    int32_t previousState;       // 36: the state of the step before
    int32_t facing;              // 40: 0 down, 1 right, 2 up, 3 left
    uint8_t spare44[12];         // 44
    uint32_t lastImage;          // 56: image drawn last ("GETFRAME")
    uint8_t spare60[12];         // 60
    int32_t hp;                  // 72
    int32_t mp;                  // 76: pays for the fireballs
    int32_t maxHp;               // 80
    int32_t maxMp;               // 84
    uint8_t spare88[120];        // 88
    uint32_t standAnimation;     // 208: its glow
    uint32_t spare212;           // 212
    uint32_t walkAnimation;      // 216: drifting
    uint32_t runAnimation;       // 220: darting and idle
    uint8_t spare224[24];        // 224
    uint32_t beingHitAnimation;  // 248
    uint32_t dyingAnimation;     // 252
    uint32_t owner;              // 256: the player it follows
    int32_t behaviour;           // 260: a follower_behaviour
    uint32_t target;             // 264: the monster chased; 0 = none
    float slowSpeed;             // 268: drifting
    float fastSpeed;             // 272: darting
    uint32_t stepCounter;        // 276
    int32_t heading;             // 280: 0 up, then clockwise in eighths to 7 up-left
    int32_t boxOffset;           // 284: 0 or 32
    int32_t boxSize;             // 288: 32
    int32_t attackBoxSize;       // 292: side of the box it strikes with
    int32_t conversationNode;    // 296: where its conversation starts
    uint32_t conversationName;   // 300: name handle; 0 = none
    uint32_t burstAnimation;     // 304
    uint32_t fireballAnimation;  // 308: kept loaded for the fireballs it casts
    uint8_t spare312[480];       // 312
};

static_assert(std::is_standard_layout_v<FollowerData> &&
              std::is_trivially_copyable_v<FollowerData>);
static_assert(sizeof(FollowerData) == 792, "the block is saved byte for byte");

// The fields shared with the player's block, at its positions.
#define VELQUIN_SHARED_FIELD(field, playerField, byte)                                \
    static_assert(offsetof(FollowerData, field) == (byte) &&                          \
                      offsetof(PlayerData, playerField) == (byte) &&                  \
                      sizeof(FollowerData::field) == sizeof(PlayerData::playerField), \
                  #field " is out of place")
VELQUIN_SHARED_FIELD(x, x, 0);
VELQUIN_SHARED_FIELD(y, y, 4);
VELQUIN_SHARED_FIELD(layer, layer, 8);
VELQUIN_SHARED_FIELD(width, width, 12);
VELQUIN_SHARED_FIELD(height, height, 16);
VELQUIN_SHARED_FIELD(vx, dx, 20);
VELQUIN_SHARED_FIELD(vy, dy, 24);
VELQUIN_SHARED_FIELD(speed, speed, 28);
VELQUIN_SHARED_FIELD(state, state, 32);
VELQUIN_SHARED_FIELD(previousState, previousState, 36);
VELQUIN_SHARED_FIELD(facing, facing, 40);
VELQUIN_SHARED_FIELD(lastImage, lastImage, 56);
VELQUIN_SHARED_FIELD(hp, hp, 72);
VELQUIN_SHARED_FIELD(mp, mp, 76);
VELQUIN_SHARED_FIELD(maxHp, maxHp, 80);
VELQUIN_SHARED_FIELD(maxMp, maxMp, 84);
#undef VELQUIN_SHARED_FIELD

#define VELQUIN_SHARED_ANIMATION(field, entry)                                       \
    static_assert(offsetof(FollowerData, field) ==                                   \
                      offsetof(PlayerData, animations) + (entry) * sizeof(uint32_t), \
                  #field " is out of place")
VELQUIN_SHARED_ANIMATION(standAnimation, player_animation::kStand);
VELQUIN_SHARED_ANIMATION(walkAnimation, player_animation::kWalk);
VELQUIN_SHARED_ANIMATION(runAnimation, player_animation::kRun);
VELQUIN_SHARED_ANIMATION(beingHitAnimation, player_animation::kBeingHit);
VELQUIN_SHARED_ANIMATION(dyingAnimation, player_animation::kDying);
#undef VELQUIN_SHARED_ANIMATION

#define VELQUIN_FOLLOWER_FIELD_AT(field, byte) \
    static_assert(offsetof(FollowerData, field) == (byte), #field " is out of place")
VELQUIN_FOLLOWER_FIELD_AT(owner, 256);
VELQUIN_FOLLOWER_FIELD_AT(behaviour, 260);
VELQUIN_FOLLOWER_FIELD_AT(target, 264);
VELQUIN_FOLLOWER_FIELD_AT(slowSpeed, 268);
VELQUIN_FOLLOWER_FIELD_AT(fastSpeed, 272);
VELQUIN_FOLLOWER_FIELD_AT(stepCounter, 276);
VELQUIN_FOLLOWER_FIELD_AT(heading, 280);
VELQUIN_FOLLOWER_FIELD_AT(boxOffset, 284);
VELQUIN_FOLLOWER_FIELD_AT(boxSize, 288);
VELQUIN_FOLLOWER_FIELD_AT(attackBoxSize, 292);
VELQUIN_FOLLOWER_FIELD_AT(conversationNode, 296);
VELQUIN_FOLLOWER_FIELD_AT(conversationName, 300);
VELQUIN_FOLLOWER_FIELD_AT(burstAnimation, 304);
VELQUIN_FOLLOWER_FIELD_AT(fireballAnimation, 308);
#undef VELQUIN_FOLLOWER_FIELD_AT

}  // namespace velquin
