// How a monster moves: its small box probed ahead at three points against
// other objects, the ground's material and the map, sliding round a corner
// when only one end is blocked, and the push of another object.
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

namespace velquin::monster {
namespace {

// Materials that bar a monster unless it can walk, or swim, and the one
// that bars every monster.
bool IsLand(int32_t material) {
    return material == 0 || material == 1;
}
bool IsWater(int32_t material) {
    return material == 2 || material == 10 || material == 11;
}
constexpr int32_t kWall = 7;

constexpr float kPushPixels = 2;

bool IsBlocked(GameObject* object, const MonsterData& monster, int32_t x, int32_t y) {
    const EngineServices& services = Services(object);
    return services.CheckPointCollision(object->handle, x, y, monster.layer, object->map, nullptr,
                                        nullptr) ||
           CheckMaterialCollision(object, x, y) != 0 ||
           !services.IsPointWalkable(object->map, x, y, monster.layer);
}

// The line the leading edge reaches: from the low edge for a negative
// velocity, else from the high one.
int32_t LeadingLine(int32_t low, int32_t high, float velocity) {
    return standard::WholePixel(static_cast<double>(velocity < 0 ? low : high) + velocity);
}

// The sum is made in 64 bits so that two large edges cannot overflow; an odd sum loses its half
// toward zero, so 10 and 21 give 15.
int32_t Middle(int32_t low, int32_t high) {
    return static_cast<int32_t>((int64_t{low} + high) / 2);
}

// Both velocity components after a blocked probe: the blocked one stops,
// and a free other one slides round the corner, away from the blocked end.
void ProbeAcross(GameObject* object, MonsterData& monster, const Rect& box) {
    const Probes probes = ProbeColumn(object, monster, box, monster.vx);
    // Only a monster with no vertical velocity of its own slides. The first probe is the top end,
    // so a block there alone sends it down, which is positive vy.
    if (monster.vy == 0 && probes.OnlyFirst()) {
        monster.vy = monster.walkSpeed;
    } else if (monster.vy == 0 && probes.OnlyLast()) {
        monster.vy = -monster.walkSpeed;
    }
    // Any blocked point stops vx, but a slide just put into vy stays, and MonsterMove probes it
    // next through ProbeAlong.
    if (probes.Any()) {
        monster.vx = 0;
    }
}

// maySlide is false when the step began with a horizontal velocity; otherwise a slide here could
// overwrite the vx that ProbeAcross has just settled.
void ProbeAlong(GameObject* object, MonsterData& monster, const Rect& box, bool maySlide) {
    const Probes probes = ProbeRow(object, monster, box, monster.vy);
    if (maySlide && probes.OnlyFirst()) {
        monster.vx = monster.walkSpeed;
    } else if (maySlide && probes.OnlyLast()) {
        monster.vx = -monster.walkSpeed;
    }
    if (probes.Any()) {
        monster.vy = 0;
    }
}

// A stopped monster: a fleeing one is ready again, and a stuck chaser
// wanders a while.
void Stopped(MonsterData& monster) {
    const uint32_t now = Now();
    if (monster.state == monster_state::kFlee) {
        monster.state = monster_state::kReady;
    } else if (monster.state == monster_state::kChase && Elapsed(now, monster.wanderUntil) > 0) {
        // The wait is renewed only once the last one has run out: a chaser stuck at tick 10000
        // wanders until 14000, and stopping again at 12000 does not prolong it.
        constexpr uint32_t kStuckWander = 4000;
        monster.wanderUntil = now + kStuckWander;
    }
}

}  // namespace

// The order of the results matters to the slide: the two ends, top then bottom, and the middle
// last.
Probes ProbeColumn(GameObject* object, const MonsterData& monster, const Rect& box,
                   float velocity) {
    const int32_t x = LeadingLine(box.left, box.right, velocity);
    return {IsBlocked(object, monster, x, box.top), IsBlocked(object, monster, x, box.bottom),
            IsBlocked(object, monster, x, Middle(box.top, box.bottom))};
}

Probes ProbeRow(GameObject* object, const MonsterData& monster, const Rect& box, float velocity) {
    const int32_t y = LeadingLine(box.top, box.bottom, velocity);
    return {IsBlocked(object, monster, box.left, y), IsBlocked(object, monster, box.right, y),
            IsBlocked(object, monster, Middle(box.left, box.right), y)};
}

// Carries out one pending push as a move of its own, with the monster's velocity swapped for the
// push and put back afterwards. Without a pusher nothing happens.
void ApplyPush(GameObject* object, MonsterData& monster, void (*move)(GameObject*)) {
    if (monster.pusher == 0) {
        return;
    }
    const EngineServices& services = Services(object);
    const uint32_t pusher = monster.pusher;
    const float vx = monster.vx;
    const float vy = monster.vy;
    switch (services.SendObjectMessage(pusher, msg::kGetDir, Self(object), 0)) {
        case msg::kDirDown:
            monster.vx = 0;
            monster.vy = kPushPixels;
            break;
        case msg::kDirRight:
            monster.vx = kPushPixels;
            monster.vy = 0;
            break;
        case msg::kDirUp:
            monster.vx = 0;
            monster.vy = -kPushPixels;
            break;
        case msg::kDirLeft:
            monster.vx = -kPushPixels;
            monster.vy = 0;
            break;
        // Any other answer leaves the monster's own velocity in place for the move.
        default:
            break;
    }
    if (move != nullptr) {
        move(object);
    }
    // The move may have zeroed or turned the velocity, so the saved course is restored for the
    // brain's step that follows.
    monster.vx = vx;
    monster.vy = vy;
    // The pusher is told to stop even if the move was blocked, and clearing the field makes each
    // push last one step.
    services.SendObjectMessage(pusher, msg::kPushMe, Self(object), msg::kStopPushing);
    monster.pusher = 0;
}

// Both brains start here, each passing its own move routine; null tells them to skip the step.
MonsterData* BeginBrainStep(GameObject* object, void (*move)(GameObject*), uint32_t now) {
    MonsterData* monster = MonsterOf(object);
    if (monster == nullptr) {
        return nullptr;
    }
    ApplyPush(object, *monster, move);
    if (monster->hitFlash != 0 && Elapsed(now, monster->flashEndTick) > 0) {
        monster->hitFlash = 0;
    }
    return monster;
}

}  // namespace velquin::monster

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;

// Returns 1 where the ground bars the monster and 0 where it does not, also for an object without
// monster data. Material 10 gives 1 when canSwim is 0; material 5 gives 0 for every monster.
VELQUIN_EXPORT uint8_t CheckMaterialCollision(GameObject* object, int32_t x, int32_t y) {
    const MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return 0;
    }
    const int32_t material =
        monster::Services(object).GetMaterialAt(object->map, x, y, data->layer);
    if (monster::IsLand(material)) {
        return data->canWalk == 0 ? 1 : 0;
    }
    if (monster::IsWater(material)) {
        return data->canSwim == 0 ? 1 : 0;
    }
    return material == monster::kWall ? 1 : 0;
}

VELQUIN_EXPORT void MonsterMove(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    const velquin::Rect box = monster::SmallBox(*data);
    // Noted before ProbeAcross can zero vx, so that ProbeAlong still knows the step began
    // sideways.
    const bool across = data->vx != 0;
    if (across) {
        monster::ProbeAcross(object, *data, box);
    }
    if (data->vy != 0) {
        monster::ProbeAlong(object, *data, box, !across);
    }
    data->x += data->vx;
    data->y += data->vy;
    if (data->vx == 0 && data->vy == 0 && data->state != velquin::monster_state::kHurt) {
        monster::Stopped(*data);
    }
    const velquin::EngineServices& services = monster::Services(object);
    // The position has already changed, so the box taken before the step is the one to remove.
    services.RemoveCollisionRects(object->handle, &box, data->layer, object->map);
    // A dying monster's box is not registered again, the same rule RegisterBox keeps.
    if (data->state != velquin::monster_state::kDying) {
        const velquin::Rect moved = monster::SmallBox(*data);
        services.AddCollisionRect(object->handle, &moved, data->layer, object->map);
    }
}
