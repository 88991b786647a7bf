// The monster library: the exports every plug-in that carries it offers
// under the same names, and what its files share. Every export takes the
// monster's object first and reaches its block through the object; a block
// too small to begin with a whole MonsterData is no monster's, and every
// routine leaves such an object alone.
#pragma once

#include <cstdint>

#include "os/system/clock.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/monster_data.h"
#include "plugins/include/plugin_export.h"

VELQUIN_EXPORT void CalcMonster(velquin::GameObject* object);
VELQUIN_EXPORT int32_t MessageMonster(velquin::GameObject* object, const char* message,
                                      int32_t sender, velquin::MessageValue value);
VELQUIN_EXPORT void DestroyMonster(velquin::GameObject* object);
VELQUIN_EXPORT void DestroySMonster(velquin::GameObject* object);
VELQUIN_EXPORT void WanderMonster(velquin::GameObject* object);
VELQUIN_EXPORT void GoTowardsPlayer(velquin::GameObject* object);
VELQUIN_EXPORT void RunAwayMonster(velquin::GameObject* object);
// The area is null or the blow's left, top, right and bottom.
VELQUIN_EXPORT void MonsterAttackPlayer(velquin::GameObject* object, const int32_t* area);
VELQUIN_EXPORT void MonsterOuch(velquin::GameObject* object);
VELQUIN_EXPORT uint8_t CheckMaterialCollision(velquin::GameObject* object, int32_t x, int32_t y);
VELQUIN_EXPORT void MonsterMove(velquin::GameObject* object);
// May destroy the object: nothing may touch it afterwards.
VELQUIN_EXPORT void MonsterDraw(velquin::GameObject* object);
VELQUIN_EXPORT void MonsterRun(velquin::GameObject* object);
VELQUIN_EXPORT void RunSMonster(velquin::GameObject* object);
VELQUIN_EXPORT void GoToPointSMonster(velquin::GameObject* object);
VELQUIN_EXPORT void CalcSMonster(velquin::GameObject* object);
VELQUIN_EXPORT int32_t MessageSMonster(velquin::GameObject* object, const char* message,
                                       int32_t sender, velquin::MessageValue value);
// A null box is the smart box, a null velocity the record's; without
// `apply` only the velocities given (or the record's) are clipped.
VELQUIN_EXPORT void MoveSMonster(velquin::GameObject* object, const velquin::Rect* box, float* vx,
                                 float* vy, uint8_t apply);
VELQUIN_EXPORT void SimpleMoveSMonster(velquin::GameObject* object);
// 1 when a move with the velocity is open for a box of `side` (0: the smart
// box's side).
VELQUIN_EXPORT int32_t TestDirectionalCollision(velquin::GameObject* object, float vx, float vy,
                                                int32_t side);
// Whether a straight walk reaches the point; -1 for either coordinate is
// the player.
VELQUIN_EXPORT uint8_t PlayerInLineSMonster(velquin::GameObject* object, int32_t x, int32_t y);
// Mode 1 turns the velocity a quarter clockwise on the screen, mode 3 a
// quarter counter-clockwise, at the walking speed; other modes leave it.
VELQUIN_EXPORT void TurnSMonster(velquin::GameObject* object, float* vx, float* vy, int32_t mode);
VELQUIN_EXPORT void InterceptSMonster(velquin::GameObject* object);

namespace velquin::monster {

inline const EngineServices& Services(const GameObject* object) {
    return *object->services;
}

// The object's block as a monster's: monster plug-ins append fields of
// their own after the MonsterData, so any block at least that large is one.
inline MonsterData* MonsterOf(GameObject* object) {
    if (object == nullptr || object->privateData == nullptr ||
        object->privateSize < sizeof(MonsterData)) {
        return nullptr;
    }
    return static_cast<MonsterData*>(object->privateData);
}

inline int32_t Self(const GameObject* object) {
    return static_cast<int32_t>(object->handle);
}

inline uint32_t Now() {
    return os::GetTickCount();
}

// Milliseconds from `since` to `now`, negative when `now` is earlier. The
// clock wraps after 2^32 ms; a signed difference stays right across the
// wrap for anything less than 24 days apart.
inline int64_t Elapsed(uint32_t now, uint32_t since) {
    return static_cast<int32_t>(now - since);
}

// Right after a blow a monster that may retreat backs off this long, ms.
inline constexpr int64_t kRetreatTime = 550;

// The milliseconds between blows: 6000 divided by the walking speed. A
// monster that does not walk (speed 0, or a loaded block's negative or
// NaN speed) strikes as one of speed 1.
int64_t AttackPeriod(const MonsterData& monster);

// Whether the attack period has passed since the last blow.
bool AttackPeriodOver(const MonsterData& monster, uint32_t now);

// The square of `side` centred in the frame.
Rect CentredBox(const MonsterData& monster, int32_t side);
// The 10-pixel square: the plain brain's probes, collision rectangle and
// every brain's blows.
Rect SmallBox(const MonsterData& monster);
// The square of a third of the height: the smart brain's probes and
// collision rectangle.
Rect SmartBox(const MonsterData& monster);

// The facing by the course: up or down while it moves vertically, else left
// when it moves left and right otherwise, standing still too.
void FaceCourse(MonsterData& monster);
// The facing by the course only while it moves.
void FaceVelocity(MonsterData& monster);

// The velocity of `speed` in the facing; none for a facing outside 0 to 3.
void SetVelocityAlong(MonsterData& monster, int32_t facing, float speed);

// The player: the object of the player class nearest the monster, 0 none.
uint32_t NearestPlayer(const GameObject* object, const MonsterData& monster);

// A point of another object: its "GETPOSX" and "GETPOSY" answers (asked
// with sender 0) moved by (dx, dy).
struct Point {
    int64_t x;
    int64_t y;
};
Point PositionOf(const GameObject* object, uint32_t other, int32_t dx, int32_t dy,
                 int32_t sender = 0);

// Whether the point lies within `radius` of the frame's centre.
bool CentreWithin(const MonsterData& monster, Point point, int64_t radius);

// A velocity component away from the point: from a point beyond the
// coordinate backwards, from one before it forwards, and `keep` when level.
inline float Away(float coordinate, int64_t point, float speed, float keep) {
    const auto at = static_cast<double>(point);
    if (at > coordinate) {
        return -speed;
    }
    return at < coordinate ? speed : keep;
}

// Whether the object is a whole player whose invisible state is on. A
// follower shares the player class with a smaller block: never invisible.
bool IsInvisiblePlayer(const GameObject* object, uint32_t player);

// Whether the player is within `range`, or within reach of a blow.
bool PlayerInRange(const GameObject* object, const MonsterData& monster, bool reach);

// The three probes of a box's leading edge, a move of `velocity` ahead: its
// first end (top or left), its last end (bottom or right) and its middle,
// each blocked by another object, the ground's material or the map.
struct Probes {
    bool first;
    bool last;
    bool middle;

    bool Any() const { return first || last || middle; }
    bool OnlyFirst() const { return first && !last && !middle; }
    bool OnlyLast() const { return last && !first && !middle; }
};
Probes ProbeColumn(GameObject* object, const MonsterData& monster, const Rect& box, float velocity);
Probes ProbeRow(GameObject* object, const MonsterData& monster, const Rect& box, float velocity);

// The blow's area: the small box moved ahead the way the monster faces.
Rect BlowArea(const MonsterData& monster);
// Whether the approach has lasted long enough and the attack period is
// over, so that a blow may fall.
bool MayStrike(const MonsterData& monster, uint32_t now);
// A blow's roll against the target's evade and, on a hit, its damage sent
// to the target. Answers whether it hit.
bool StrikeTarget(GameObject* object, const MonsterData& monster, uint32_t target);

// Whether the point is within `range` of the smart monster, or within reach
// of its blow; a point with a coordinate 0 is the player's.
bool PlayerWithinSMonster(const GameObject* object, const MonsterData& monster, bool reach,
                          Point point);
// The smart brain's random walk, which turns to the chase once the player
// is within range.
void WanderSMonster(GameObject* object);
// The smart brain's blow, which leaves the tick of the last blow for the
// end of its animation to set.
void SMonsterAttackPlayer(GameObject* object);

// The push step: the pusher's facing moves the monster 2 pixels with
// `move`, once, and the pusher is told and forgotten.
void ApplyPush(GameObject* object, MonsterData& monster, void (*move)(GameObject*));

// The start of both brains' steps: the push step with the brain's move, then
// the hit flash ended once its time is up. Null when the object holds no
// monster's block.
MonsterData* BeginBrainStep(GameObject* object, void (*move)(GameObject*), uint32_t now);

// A hurt or a death by the attacker's blow; answers as a message does. The
// smart brain's hurt lasts 550 ms past the later of now and a hurt under
// way, it never decides to flee and restarts no animation.
int32_t TakeDamage(GameObject* object, MonsterData& monster, int32_t attacker, int32_t points,
                   bool smart);

// The facing turned about, for any facing.
int32_t Reversed(int32_t facing);

}  // namespace velquin::monster
