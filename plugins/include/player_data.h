// The private block of a player object. The player kind, the inventory items,
// the monster code and the status bar read and write it at fixed byte
// positions, and saved games hold it byte for byte, so every field keeps its
// width and place: no pointers, no bool, no enum of unsure size. The bytes
// between a byte field and the next 4-byte field are spare and stay zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine_services.h"
#include "messages.h"

namespace velquin {

// The player's states (the `state` and `previousState` fields).
namespace player_state {
inline constexpr int32_t kStand = 0;
inline constexpr int32_t kWalk = 1;
inline constexpr int32_t kRun = 2;
inline constexpr int32_t kUse = 3;
inline constexpr int32_t kAttack = 4;
inline constexpr int32_t kPowerMove = 5;
inline constexpr int32_t kSleep = 6;
inline constexpr int32_t kMagic = 7;
inline constexpr int32_t kPushing = 8;
inline constexpr int32_t kPickUp = 9;
inline constexpr int32_t kHolding = 10;
inline constexpr int32_t kHoldingWalk = 11;
inline constexpr int32_t kHoldingRun = 12;
inline constexpr int32_t kThrowing = 13;
inline constexpr int32_t kClimbing = 14;
inline constexpr int32_t kFallStart = 15;
inline constexpr int32_t kFalling = 16;
inline constexpr int32_t kLanding = 17;
inline constexpr int32_t kBeingHit = 18;
inline constexpr int32_t kRecovering = 19;
inline constexpr int32_t kDying = 20;
inline constexpr int32_t kDead = 21;
}  // namespace player_state

// Slots of `PlayerData::specialStates`.
namespace special_state {
inline constexpr int32_t kPoison = 0;
inline constexpr int32_t kDazed = 1;
inline constexpr int32_t kInvisible = 2;
inline constexpr int32_t kFrozen = 3;
inline constexpr int32_t kStrBoost = 4;  // both STR bonuses
inline constexpr int32_t kDexBoost = 5;
inline constexpr int32_t kEvadeBoost = 6;
inline constexpr int32_t kDefenseBoost = 7;
inline constexpr int32_t kMagicStrBoost = 8;
inline constexpr int32_t kMagicDefBoost = 9;
inline constexpr int32_t kMaxHpBoost = 10;
inline constexpr int32_t kMaxMpBoost = 11;
inline constexpr int32_t kSongbird = 12;
inline constexpr int32_t kCount = 15;  // 13 and 14 unused
}  // namespace special_state

// Entries of `PlayerData::animations`.
namespace player_animation {
inline constexpr int32_t kStand = 0;
inline constexpr int32_t kSleep = 1;
inline constexpr int32_t kWalk = 2;
inline constexpr int32_t kRun = 3;
inline constexpr int32_t kRecovering = 4;
inline constexpr int32_t kPickUp = 5;
inline constexpr int32_t kHolding = 6;
inline constexpr int32_t kHoldingWalk = 7;
inline constexpr int32_t kThrowing = 8;
inline constexpr int32_t kMagic = 9;
inline constexpr int32_t kBeingHit = 10;
inline constexpr int32_t kDying = 11;
inline constexpr int32_t kReserved = 12;  // always 0
inline constexpr int32_t kClimbing = 13;
inline constexpr int32_t kFalling = 14;
inline constexpr int32_t kPushing = 15;
inline constexpr int32_t kWeaponSprites = 16;
inline constexpr int32_t kCount = 17;
}  // namespace player_animation

// Entries of `PlayerData::pictureOffsets`, in the order the block keeps them
// (not the order of `animations`).
namespace picture_offset {
inline constexpr int32_t kStand = 0;
inline constexpr int32_t kSleep = 1;
inline constexpr int32_t kWalk = 2;
inline constexpr int32_t kMagic = 3;
inline constexpr int32_t kRun = 4;
inline constexpr int32_t kRecovering = 5;
inline constexpr int32_t kBeingHit = 6;
inline constexpr int32_t kDying = 7;
inline constexpr int32_t kDead = 8;
inline constexpr int32_t kClimbing = 9;
inline constexpr int32_t kFalling = 10;
inline constexpr int32_t kPickUp = 11;
inline constexpr int32_t kHoldingThrow = 12;
inline constexpr int32_t kThrowing = 13;
inline constexpr int32_t kPushing = 14;
inline constexpr int32_t kCount = 15;
}  // namespace picture_offset

// Where an animation's pictures sit against the 32 by 64 frame.
struct PictureOffset {
    int32_t x;
    int32_t y;
};

// One timed state: poison, a potion's boost, the songbird form.
struct SpecialStateSlot {
    uint32_t endTick;     // 0
    uint8_t active;       // 4
    uint8_t timed;        // 5: the state ends at endTick only while this is 1
    uint8_t spare[2];     // 6
    int32_t amount;       // 8: the boost added; for poison the tick of the next blink
    uint32_t poisonTick;  // 12: tick of the next poison damage
};

// Where a weapon sprite goes against the body.
struct WeaponInfo {
    int32_t dx;     // 0: added, with the picture offset, to the player's position
    int32_t dy;     // 4
    int32_t frame;  // 8: frame of the weapon sprite set
    int32_t split;  // 12: 0 behind the body, negative in front, n > 0 top n rows behind
};

struct PlayerData {
    float x;                     // 0: left edge of the 32 by 64 frame, map pixels
    float y;                     // 4: top edge of the frame
    int32_t layer;               // 8
    int32_t width;               // 12: 32 at creation, then that of the image drawn last
    int32_t height;              // 16: 64 at creation, likewise
    float dx;                    // 20: movement of this step, cleared after it
    float dy;                    // 24
    float speed;                 // 28: pixels per step
    int32_t state;               // 32: a player_state
    int32_t previousState;       // 36
    int32_t facing;              // 40: 0 down, 1 right, 2 up, 3 left
    int32_t scriptTargetX;       // 44
    int32_t scriptTargetY;       // 48
    uint32_t reservedImage;      // 52: released on destruction if set
    uint32_t lastImage;          // 56: image drawn last ("GETFRAME"); 0 while invisible
    int32_t reserved60;          // 60
    int32_t character;           // 64: 0 THAEL, 1 KOPLIO, 2 QUESSA, 3 CASSIA
    uint32_t map;                // 68: map the player is on
    int32_t hp;                  // 72
    int32_t mp;                  // 76
    int32_t maxHp;               // 80
    int32_t maxMp;               // 84
    int32_t level;               // 88
    int32_t xp;                  // 92
    int32_t nextLevelXp;         // 96: XP needed for the next level
    int32_t dex;                 // 100
    int32_t str;                 // 104
    int32_t evade;               // 108
    int32_t defense;             // 112
    int32_t magicStr;            // 116
    int32_t magicDef;            // 120
    int32_t gold;                // 124
    int32_t strBonus;            // 128: of the first button
    int32_t altStrBonus;         // 132: of the second button
    int32_t dexBonus;            // 136
    int32_t evadeBonus;          // 140
    int32_t defenseBonus;        // 144
    int32_t magicStrBonus;       // 148
    int32_t magicDefBonus;       // 152
    int32_t safeX;               // 156: remembered spot, taken when a fall starts
    int32_t safeY;               // 160  and while in songbird form
    int32_t safeLayer;           // 164
    uint32_t inventory;          // 168: inventory handle
    uint32_t firstButtonItem;    // 172: item object of the first button (ATTACK1)
    uint32_t secondButtonItem;   // 176: item object of the second button (ATTACK2)
    uint32_t armourItems[3];     // 180: worn armour item objects
    uint32_t equippedItem;       // 192: one more equipped item object
    uint32_t powerMoveItem;      // 196: 0 = none
    uint32_t powerMoveStepHook;  // 200: name handle of the step hook; 0 = none
    uint32_t powerMoveDrawHook;  // 204: name handle of the draw hook; 0 = none
    uint32_t animations[player_animation::kCount];  // 208: by player_animation
    int32_t pictureOffsetX;                         // 276: current offset, added when drawing
    int32_t pictureOffsetY;                         // 280
    PictureOffset pictureOffsets[picture_offset::kCount];   // 284: from the character file
    SpecialStateSlot specialStates[special_state::kCount];  // 404: by special_state
    uint32_t reservedImage2;                                // 644: released on destruction if set
    int32_t stanceRadius;                                   // 648: 250
    uint8_t stanceDrawn;                                    // 652: weapon stance drawn this step
    uint8_t spare653[3];                                    // 653
    int32_t groundMaterial;                                 // 656: under the feet, last step
    uint8_t firstButtonInUse;      // 660: 1 when the last action came from ATTACK1
    uint8_t footprintAlternation;  // 661
    uint8_t spare662[2];           // 662
    int32_t footprintX;            // 664: the last footprint
    int32_t footprintY;            // 668
    uint32_t wadingSoundTick;      // 672: the last wading sound
    uint32_t recoveryTick;         // 676: RECOVERING, PICK_UP or THROWING ended
    uint32_t ledgeTick;            // 680: "down" held on a ledge; a fall's start
    uint8_t attackDone;            // 684: this ATTACK state has struck
    uint8_t spare685[3];           // 685
    uint32_t attacker;             // 688: or the object that asked "ATTACKME"
    int32_t attackerFacing;        // 692: when it struck
    uint8_t controllable;          // 696: by input
    uint8_t scripted;              // 697: walking to a script target
    uint8_t invulnerable;          // 698: after a hit
    uint8_t carrying;              // 699
    uint8_t mayTalk;               // 700: may talk and use
    uint8_t spare701[3];           // 701
    uint32_t carriedObject;        // 704
    int32_t controlMode;           // 708: 2 = driven by its input device
    int32_t inputDevice;           // 712: player 0-3; the camera follows device 0
    int32_t partyNumber;           // 716
    int32_t switchMark;            // 720: set by "SWITCHPLAYERS", read by nothing
    uint8_t tinted;                // 724: tinted second drawing on
    uint8_t spare725[3];           // 725
    uint32_t birdEndTick;          // 728: the songbird form ends
    uint32_t birdAnimations[5];    // 732: stand, walk, attack, hit, shadow
    uint32_t weaponAnimations[6];  // 752: glove, spear, shuriken stance; their attacks
    int32_t gloveAttack;           // 776: glove attack chosen, 0-2
    WeaponInfo stanceTable[40];    // 780
    WeaponInfo attackTable[60];    // 1420
};

static_assert(std::is_standard_layout_v<PictureOffset> && sizeof(PictureOffset) == 8);
static_assert(std::is_standard_layout_v<WeaponInfo> && sizeof(WeaponInfo) == 16);
static_assert(std::is_standard_layout_v<SpecialStateSlot> && sizeof(SpecialStateSlot) == 16);
static_assert(offsetof(SpecialStateSlot, active) == 4 && offsetof(SpecialStateSlot, timed) == 5 &&
              offsetof(SpecialStateSlot, amount) == 8 &&
              offsetof(SpecialStateSlot, poisonTick) == 12);
static_assert(offsetof(WeaponInfo, dy) == 4 && offsetof(WeaponInfo, frame) == 8 &&
              offsetof(WeaponInfo, split) == 12);

static_assert(std::is_standard_layout_v<PlayerData> && std::is_trivially_copyable_v<PlayerData>);
static_assert(sizeof(PlayerData) == 2380, "the block is saved byte for byte");

// The object's block as a player's, only when the object is live, of the
// player class, and its block a whole PlayerData: a follower shares the class
// with a smaller block, and a saved game can bring a block of any size.
inline PlayerData* LivePlayerData(const EngineServices& services, uint32_t object) {
    GameObject* record = object != 0 ? services.GetGameObject(object) : nullptr;
    if (record == nullptr || record->privateData == nullptr ||
        record->privateSize != sizeof(PlayerData)) {
        return nullptr;
    }
    const char* className = services.GetObjectClassName(object);
    return className != nullptr && std::strcmp(className, msg::kPlayerClass) == 0
               ? static_cast<PlayerData*>(record->privateData)
               : nullptr;
}

#define VELQUIN_PLAYER_FIELD_AT(field, byte) \
    static_assert(offsetof(PlayerData, field) == (byte), #field " is out of place")
VELQUIN_PLAYER_FIELD_AT(x, 0);
VELQUIN_PLAYER_FIELD_AT(y, 4);
VELQUIN_PLAYER_FIELD_AT(layer, 8);
VELQUIN_PLAYER_FIELD_AT(width, 12);
VELQUIN_PLAYER_FIELD_AT(height, 16);
VELQUIN_PLAYER_FIELD_AT(dx, 20);
VELQUIN_PLAYER_FIELD_AT(dy, 24);
VELQUIN_PLAYER_FIELD_AT(speed, 28);
VELQUIN_PLAYER_FIELD_AT(state, 32);
VELQUIN_PLAYER_FIELD_AT(previousState, 36);
VELQUIN_PLAYER_FIELD_AT(facing, 40);
VELQUIN_PLAYER_FIELD_AT(scriptTargetX, 44);
VELQUIN_PLAYER_FIELD_AT(scriptTargetY, 48);
VELQUIN_PLAYER_FIELD_AT(reservedImage, 52);
VELQUIN_PLAYER_FIELD_AT(lastImage, 56);
VELQUIN_PLAYER_FIELD_AT(reserved60, 60);
VELQUIN_PLAYER_FIELD_AT(character, 64);
VELQUIN_PLAYER_FIELD_AT(map, 68);
VELQUIN_PLAYER_FIELD_AT(hp, 72);
VELQUIN_PLAYER_FIELD_AT(mp, 76);
VELQUIN_PLAYER_FIELD_AT(maxHp, 80);
VELQUIN_PLAYER_FIELD_AT(maxMp, 84);
VELQUIN_PLAYER_FIELD_AT(level, 88);
VELQUIN_PLAYER_FIELD_AT(xp, 92);
VELQUIN_PLAYER_FIELD_AT(nextLevelXp, 96);
VELQUIN_PLAYER_FIELD_AT(dex, 100);
VELQUIN_PLAYER_FIELD_AT(str, 104);
VELQUIN_PLAYER_FIELD_AT(evade, 108);
VELQUIN_PLAYER_FIELD_AT(defense, 112);
VELQUIN_PLAYER_FIELD_AT(magicStr, 116);
VELQUIN_PLAYER_FIELD_AT(magicDef, 120);
VELQUIN_PLAYER_FIELD_AT(gold, 124);
VELQUIN_PLAYER_FIELD_AT(strBonus, 128);
VELQUIN_PLAYER_FIELD_AT(altStrBonus, 132);
VELQUIN_PLAYER_FIELD_AT(dexBonus, 136);
VELQUIN_PLAYER_FIELD_AT(evadeBonus, 140);
VELQUIN_PLAYER_FIELD_AT(defenseBonus, 144);
VELQUIN_PLAYER_FIELD_AT(magicStrBonus, 148);
VELQUIN_PLAYER_FIELD_AT(magicDefBonus, 152);
VELQUIN_PLAYER_FIELD_AT(safeX, 156);
VELQUIN_PLAYER_FIELD_AT(safeY, 160);
VELQUIN_PLAYER_FIELD_AT(safeLayer, 164);
VELQUIN_PLAYER_FIELD_AT(inventory, 168);
VELQUIN_PLAYER_FIELD_AT(firstButtonItem, 172);
VELQUIN_PLAYER_FIELD_AT(secondButtonItem, 176);
VELQUIN_PLAYER_FIELD_AT(armourItems, 180);
VELQUIN_PLAYER_FIELD_AT(equippedItem, 192);
VELQUIN_PLAYER_FIELD_AT(powerMoveItem, 196);
VELQUIN_PLAYER_FIELD_AT(powerMoveStepHook, 200);
VELQUIN_PLAYER_FIELD_AT(powerMoveDrawHook, 204);
VELQUIN_PLAYER_FIELD_AT(animations, 208);
VELQUIN_PLAYER_FIELD_AT(pictureOffsetX, 276);
VELQUIN_PLAYER_FIELD_AT(pictureOffsetY, 280);
VELQUIN_PLAYER_FIELD_AT(pictureOffsets, 284);
VELQUIN_PLAYER_FIELD_AT(specialStates, 404);
VELQUIN_PLAYER_FIELD_AT(reservedImage2, 644);
VELQUIN_PLAYER_FIELD_AT(stanceRadius, 648);
VELQUIN_PLAYER_FIELD_AT(stanceDrawn, 652);
VELQUIN_PLAYER_FIELD_AT(groundMaterial, 656);
VELQUIN_PLAYER_FIELD_AT(firstButtonInUse, 660);
VELQUIN_PLAYER_FIELD_AT(footprintAlternation, 661);
VELQUIN_PLAYER_FIELD_AT(footprintX, 664);
VELQUIN_PLAYER_FIELD_AT(footprintY, 668);
VELQUIN_PLAYER_FIELD_AT(wadingSoundTick, 672);
VELQUIN_PLAYER_FIELD_AT(recoveryTick, 676);
VELQUIN_PLAYER_FIELD_AT(ledgeTick, 680);
VELQUIN_PLAYER_FIELD_AT(attackDone, 684);
VELQUIN_PLAYER_FIELD_AT(attacker, 688);
VELQUIN_PLAYER_FIELD_AT(attackerFacing, 692);
VELQUIN_PLAYER_FIELD_AT(controllable, 696);
VELQUIN_PLAYER_FIELD_AT(scripted, 697);
VELQUIN_PLAYER_FIELD_AT(invulnerable, 698);
VELQUIN_PLAYER_FIELD_AT(carrying, 699);
VELQUIN_PLAYER_FIELD_AT(mayTalk, 700);
VELQUIN_PLAYER_FIELD_AT(carriedObject, 704);
VELQUIN_PLAYER_FIELD_AT(controlMode, 708);
VELQUIN_PLAYER_FIELD_AT(inputDevice, 712);
VELQUIN_PLAYER_FIELD_AT(partyNumber, 716);
VELQUIN_PLAYER_FIELD_AT(switchMark, 720);
VELQUIN_PLAYER_FIELD_AT(tinted, 724);
VELQUIN_PLAYER_FIELD_AT(birdEndTick, 728);
VELQUIN_PLAYER_FIELD_AT(birdAnimations, 732);
VELQUIN_PLAYER_FIELD_AT(weaponAnimations, 752);
VELQUIN_PLAYER_FIELD_AT(gloveAttack, 776);
VELQUIN_PLAYER_FIELD_AT(stanceTable, 780);
VELQUIN_PLAYER_FIELD_AT(attackTable, 1420);
#undef VELQUIN_PLAYER_FIELD_AT

}  // namespace velquin
