// The names of the messages objects send one another, and the numbers they
// carry.
//
// A message is a name (matched exactly, case-sensitively), a sender argument
// (as a rule the sending object's handle) and a value. Queries are sent with
// value 0 and answer the datum. A kind answers kNotHandled for a name it does
// not handle; a setter without an answer of its own acts and answers
// kNotHandled too.
#pragma once

#include <cstdint>

namespace velquin::msg {

inline constexpr int32_t kNotHandled = -1;

// Facings, in every kind, message and service.
inline constexpr int32_t kDirDown = 0;
inline constexpr int32_t kDirRight = 1;
inline constexpr int32_t kDirUp = 2;
inline constexpr int32_t kDirLeft = 3;

// Queries.
inline constexpr const char* kGetPosX = "GETPOSX";  // x of the object's frame, whole pixels
inline constexpr const char* kGetPosY = "GETPOSY";
inline constexpr const char* kGetWidth = "GETWIDTH";  // size in pixels
inline constexpr const char* kGetHeight = "GETHEIGHT";
inline constexpr const char* kGetLayer = "GETLAYER";
inline constexpr const char* kGetDir = "GETDIR";      // facing
inline constexpr const char* kGetFrame = "GETFRAME";  // image handle drawn last
inline constexpr const char* kGetState = "GETSTATE";
inline constexpr const char* kGetEvade = "GETEVADE";  // base evade, bonuses not included
inline constexpr const char* kGetGameHeight = "GETGAMEHEIGHT";
inline constexpr const char* kGetStr = "GET_STR";  // base STR; a power-move item its charge
inline constexpr const char* kGetAltStr = "GET_ALT_STR";
inline constexpr const char* kGetAttackStatus = "GETATTACKSTATUS";

// Answers of kGetGameHeight.
inline constexpr int32_t kOnGround = 0;    // lies on the ground
inline constexpr int32_t kBodyHeight = 1;  // can be struck by flying objects

// Setters and effects. Values are signed changes unless said otherwise.
inline constexpr const char* kSetPosX = "SETPOSX";
inline constexpr const char* kSetPosY = "SETPOSY";
inline constexpr const char* kSetLayer = "SETLAYER";
inline constexpr const char* kSetState = "SET_STATE";
inline constexpr const char* kSetAttackStatus = "SETATTACKSTATUS";  // status in the sender
inline constexpr const char* kPushX = "PUSHX";  // pixels added to this step's velocity
inline constexpr const char* kPushY = "PUSHY";
inline constexpr const char* kParalyze = "PARALYZE";  // 0 releases, anything else holds
inline constexpr const char* kDamage = "DAMAGE";      // points; sender = attacker
inline constexpr const char* kIncGold = "INC_GOLD";   // answers the new gold
inline constexpr const char* kIncXp = "INC_XP";       // sender = the source
inline constexpr const char* kIncStr = "INC_STR";     // bonus change, 0 asks; answers base + bonus
inline constexpr const char* kIncAltStr = "INC_ALT_STR";
inline constexpr const char* kIncDex = "INC_DEX";
inline constexpr const char* kIncEvade = "INC_EVADE";
inline constexpr const char* kIncDefense = "INC_DEFENSE";
inline constexpr const char* kIncMagicStr = "INC_MAGIC_STR";
inline constexpr const char* kIncMagicDef = "INC_MAGIC_DEF";
inline constexpr const char* kIncHp = "INC_HP";         // answers HP
inline constexpr const char* kIncMp = "INC_MP";         // answers MP
inline constexpr const char* kIncMaxHp = "INC_MAX_HP";  // answers the new maximum
inline constexpr const char* kIncMaxMp = "INC_MAX_MP";
// Special states: duration in ms; 0 or less ends the state.
inline constexpr const char* kPlayerPoison = "PLAYER_POISON";
inline constexpr const char* kPlayerDazed = "PLAYER_DAZED";
inline constexpr const char* kPlayerFrozen = "PLAYER_FROZEN";
inline constexpr const char* kPlayerInvisible = "PLAYER_INVISIBLE";
inline constexpr const char* kSleep = "SLEEP";  // HP and MP to their maxima; answers 0
inline constexpr const char* kMonsterAttackPlayer = "MONSTERATTACKPLAYER";

// Script control.
inline constexpr const char* kScriptSetDir = "SCRIPT_SETDIR";  // facing
inline constexpr const char* kScriptFreeze = "SCRIPT_FREEZE";
inline constexpr const char* kScriptTargetX = "SCRIPT_TARGET_X";  // target coordinate
inline constexpr const char* kScriptTargetY = "SCRIPT_TARGET_Y";
inline constexpr const char* kScriptQuery = "SCRIPT_QUERY";  // 1 when on target, else 0
inline constexpr const char* kScriptRelease = "SCRIPT_RELEASE";

// Answers of kScriptQuery.
inline constexpr int32_t kOffTarget = 0;
inline constexpr int32_t kOnTarget = 1;

// Value of kParalyze that releases; any other value holds.
inline constexpr int32_t kReleaseParalysis = 0;

// Interaction. The program sends kCollisionRect to every object at the start
// of each world step, kCollision to both objects of an overlapping pair
// (sender = the other object), kSave before a game is saved and kLoad after
// one is loaded (sender = the receiver).
inline constexpr const char* kCollisionRect = "COLLISIONRECT";
inline constexpr const char* kCollision = "COLLISION";
inline constexpr const char* kTalk = "TALK";  // sender = the talker
inline constexpr const char* kBirdTalk = "BIRDTALK";
inline constexpr const char* kAttackMe = "ATTACKME";  // sender = the object to attack
inline constexpr const char* kPushMe = "PUSHME";      // sender = the pushed object
inline constexpr const char* kDoPush = "DO_PUSH";
inline constexpr const char* kPickMeUp = "PICK_ME_UP";  // sender = the object to carry
inline constexpr const char* kLaunch = "LAUNCH";        // direction
inline constexpr const char* kHitWarp = "HITWARP";      // sender = the map warp
// To the player: the name handle of the map file; otherwise a map handle.
inline constexpr const char* kChangeMap = "CHANGEMAP";
inline constexpr const char* kSwitchPlayers = "SWITCHPLAYERS";  // sender = the other player
inline constexpr const char* kQuessaBird = "QUESSABIRD";
inline constexpr const char* kQuessaTalkingBird = "QUESSATALKINGBIRD";
inline constexpr const char* kSave = "SAVE";
inline constexpr const char* kLoad = "LOAD";
// Items; sender = the owner. The value of kUse from the player's magic is the
// address of the class name that the spell seeks.
inline constexpr const char* kUse = "USE";
inline constexpr const char* kEquip = "EQUIP";
inline constexpr const char* kUnequip = "UNEQUIP";
inline constexpr const char* kDescription = "DESCRIPTION";
inline constexpr const char* kGetType = "GET_TYPE";

// The answer of a spell item to kUse from the player's magic: the handle of
// the spell object it made, above 0; that object gives the caster control back
// (kParalyze with kReleaseParalysis, or kScriptRelease) when the casting ends.
// 0 or below says no spell was made (an item without a use function answers
// kNotHandled), and the caster has control back at once.
inline constexpr bool IsSpellMade(int32_t useAnswer) {
    return useAnswer > 0;
}

// Values of kPushMe.
inline constexpr int32_t kStopPushing = 0;
inline constexpr int32_t kStartPushing = 1;

// Class names that messages carry or change. kUse from the player's magic
// carries the address of kMonsterClass, the class that a spell seeks; a
// frozen soldier takes kFrozenMonsterClass until kScriptRelease. "CHANGEMAP"
// after a map warp goes to every object of kPlayerClass.
inline constexpr const char* kPlayerClass = "PLAYERCLASS";
inline constexpr const char* kMonsterClass = "Monster";
inline constexpr const char* kFrozenMonsterClass = "Frozen Monster";

}  // namespace velquin::msg
