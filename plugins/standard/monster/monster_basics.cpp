// What the monster library's routines share: the attack period, the boxes
// centred in the frame, and the facing by the velocity.
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

namespace velquin::monster {
namespace {

constexpr float kPeriodDistance = 6000;
constexpr int32_t kSmallBoxSide = 10;

}  // namespace

int64_t AttackPeriod(const MonsterData& monster) {
    // Negated so that a NaN speed, which fails the comparison, also stays clear of the division.
    if (!(monster.walkSpeed > 0)) {
        return static_cast<int64_t>(kPeriodDistance);
    }
    return standard::WholePixel(kPeriodDistance / monster.walkSpeed);
}

bool AttackPeriodOver(const MonsterData& monster, uint32_t now) {
    // Strictly more: at speed 2 the period is 3000 ms, so after a blow at tick 1000 it is over at
    // 4001, not at 4000.
    return Elapsed(now, monster.lastAttackTick) > AttackPeriod(monster);
}

Rect CentredBox(const MonsterData& monster, int32_t side) {
    // The halving drops the fraction: width 33 and side 10 give 11, so x 100 puts left at 111 and
    // right at 121.
    const int32_t left =
        standard::WholePixel(static_cast<double>(monster.x) + (int64_t{monster.width} - side) / 2);
    const int32_t top =
        standard::WholePixel(static_cast<double>(monster.y) + (int64_t{monster.height} - side) / 2);
    return {left, top, standard::Offset(left, side), standard::Offset(top, side)};
}

Rect SmallBox(const MonsterData& monster) {
    return CentredBox(monster, kSmallBoxSide);
}

Rect SmartBox(const MonsterData& monster) {
    return CentredBox(monster, monster.height / 3);
}

int32_t Reversed(int32_t facing) {
    constexpr int64_t kFacings = 4;
    // Facing 1 gives 3 and 3 gives 1. A negative facing can leave a negative remainder, as -3
    // leaves -1, which the return lifts to 3; 64 bits keep the sum from overflowing.
    const int64_t turned = (int64_t{facing} + 2) % kFacings;
    return static_cast<int32_t>(turned < 0 ? turned + kFacings : turned);
}

void FaceCourse(MonsterData& monster) {
    if (monster.vy != 0) {
        monster.facing = monster.vy < 0 ? msg::kDirUp : msg::kDirDown;
    } else {
        monster.facing = monster.vx < 0 ? msg::kDirLeft : msg::kDirRight;
    }
}

void FaceVelocity(MonsterData& monster) {
    // Without this test a halted monster would turn to the right.
    if (monster.vx != 0 || monster.vy != 0) {
        FaceCourse(monster);
    }
}

void SetVelocityAlong(MonsterData& monster, int32_t facing, float speed) {
    // Cleared first, so the old course leaves no sideways drift and an unknown facing halts the
    // monster.
    monster.vx = 0;
    monster.vy = 0;
    switch (facing) {
        case msg::kDirDown:
            monster.vy = speed;
            break;
        case msg::kDirRight:
            monster.vx = speed;
            break;
        case msg::kDirUp:
            monster.vy = -speed;
            break;
        case msg::kDirLeft:
            monster.vx = -speed;
            break;
        default:
            break;
    }
}

}  // namespace velquin::monster
