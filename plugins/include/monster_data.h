// The private block of every monster, whatever plug-in made it: the monster
// library reads and writes it, and a monster plug-in's own block begins with
// it and appends its own fields. Saved games hold it byte for byte, so every
// field keeps its width and place: 56 four-byte words, no pointers, no bool,
// no enum of unsure size. Ticks are the millisecond clock, compared unsigned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velquin {

inline constexpr const char* kMonsterClass = "Monster";
// A monster's class once it dies, so that nothing finds it as a "Monster".
inline constexpr const char* kDyingMonsterClass = "DyingMonster";
// The same for a monster of the smart brain.
inline constexpr const char* kDyingSMonsterClass = "DyingSMonster";

// The brain states (the `state` and `savedState` fields).
namespace monster_state {
inline constexpr int32_t kStand = 0;
inline constexpr int32_t kWander = 1;
inline constexpr int32_t kReady = 2;
inline constexpr int32_t kChase = 3;
inline constexpr int32_t kFlee = 4;
inline constexpr int32_t kAttack = 5;
inline constexpr int32_t kHurt = 6;
inline constexpr int32_t kSpecial = 7;  // a monster plug-in's own move
inline constexpr int32_t kDying = 8;
}  // namespace monster_state

// The brain kinds (the `ai` and `savedAi` fields).
namespace monster_ai {
inline constexpr int32_t kNone = 0;        // stands, is hurt and dies
inline constexpr int32_t kSimple = 1;      // wanders, chases and strikes
inline constexpr int32_t kRetreating = 2;  // as simple, backing off and fleeing
inline constexpr int32_t kSmart = 3;       // this and above: the smart brain
inline constexpr int32_t kScripted = 4;    // walks to its target, nothing else
}  // namespace monster_ai

struct MonsterData {
    float x;                    // 0: left edge of the frame, map pixels
    float y;                    // 4: top edge of the frame
    int32_t layer;              // 8
    int32_t width;              // 12: 32 at creation, then the last image's
    int32_t height;             // 16
    float vx;                   // 20: pixels per step
    float vy;                   // 24
    float walkSpeed;            // 28: swapped with runSpeed while running
    int32_t state;              // 32: monster_state
    int32_t savedState;         // 36: where a hurt returns to
    int32_t facing;             // 40: 0 down, 1 right, 2 up, 3 left; the sequence drawn
    int32_t targetX;            // 44: the scripted walk's target; the smart brain's
    int32_t targetY;            // 48:   place where it last got stuck
    uint32_t overlayImage;      // 52: image handle, released at destruction
    uint32_t frame;             // 56: image drawn last ("GETFRAME")
    uint32_t pusher;            // 60: object pushing it, 0 none
    int32_t type;               // 64: the key into "config\monsters.cfg"
    int32_t attackDelay;        // 68: the first blow waits twice this, ms
    int32_t hp;                 // 72
    int32_t maxHp;              // 76
    int32_t fleeMark;           // 80: hit points at which it last chose to flee
    int32_t xp;                 // 84: experience given to the killer
    int32_t dropCount;          // 88: loot items dropped at death
    int32_t reserved1;          // 92
    int32_t dropClass;          // 96: 0, 1 or 2, from the stats file
    float runSpeed;             // 100
    int32_t wanderCountdown;    // 104: steps left of the random-walk leg
    int32_t evade;              // 108: the answer to "GETEVADE"
    int32_t accuracy;           // 112
    int32_t attack;             // 116
    int32_t reserved2;          // 120
    int32_t reserved3;          // 124
    int32_t range;              // 128: pixels within which it notices the player
    int32_t reach;              // 132: length of its blow
    int32_t ai;                 // 136: monster_ai
    int32_t savedAi;            // 140: the AI to return to when a script lets go
    uint8_t wasInRange;         // 144: the player was within range last step
    uint8_t holdsOwnPlugin;     // 145: it holds a use of the plug-in that made it
    uint8_t attackStarted;      // 146: an attack approach is under way
    uint8_t running;            // 147: the speeds are swapped
    uint32_t lastAttackTick;    // 148: the last blow, or the end of its animation
    uint32_t wanderUntil;       // 152: a stuck chaser wanders until then
    uint32_t attackStartTick;   // 156: the current approach began
    uint32_t lastLineTestTick;  // 160: smart brain's last straight-line test
    uint32_t flashEndTick;      // 164: the red hit flash ends
    uint32_t hurtEndTick;       // 168: a hurt without its own animation ends
    uint8_t hitFlash;           // 172: the hit flash shows
    uint8_t reservedBytes2[3];  // 173
    int32_t wallFollow;         // 176: smart brain's wall-following depth
    uint8_t active;             // 180: the brain may act (0 paralysed or dead)
    uint8_t canSwim;            // 181
    uint8_t canWalk;            // 182
    uint8_t reservedByte3;      // 183
    uint32_t lastAttacker;      // 184: the last sender of "DAMAGE"
    uint32_t attackSound;       // 188: name handle of the blow's WAV file
    uint32_t hitSound;          // 192: name handle of the hurt WAV file
    uint32_t standAnim;         // 196: animation handles, one sequence per facing
    uint32_t walkAnim;          // 200
    uint32_t attackAnim;        // 204
    uint32_t deathAnim;         // 208: sequence 0
    uint32_t hitAnim;           // 212: 0 none
    uint32_t attackBoxImage;    // 216: image handle, released at destruction
    uint32_t dropItem;          // 220: name handle of the loot item, 0 none
};

static_assert(std::is_standard_layout_v<MonsterData> && std::is_trivially_copyable_v<MonsterData>);
static_assert(sizeof(MonsterData) == 224, "a monster's block has a fixed layout");
static_assert(offsetof(MonsterData, state) == 32 && offsetof(MonsterData, type) == 64 &&
              offsetof(MonsterData, dropClass) == 96 && offsetof(MonsterData, range) == 128 &&
              offsetof(MonsterData, wasInRange) == 144 && offsetof(MonsterData, running) == 147 &&
              offsetof(MonsterData, lastAttackTick) == 148 &&
              offsetof(MonsterData, hitFlash) == 172 && offsetof(MonsterData, wallFollow) == 176 &&
              offsetof(MonsterData, active) == 180 && offsetof(MonsterData, canWalk) == 182 &&
              offsetof(MonsterData, lastAttacker) == 184 &&
              offsetof(MonsterData, standAnim) == 196 && offsetof(MonsterData, hitAnim) == 212 &&
              offsetof(MonsterData, dropItem) == 220);

}  // namespace velquin
