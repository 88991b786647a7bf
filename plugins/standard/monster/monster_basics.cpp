// What the monster library's routines share: the attack period, the small
// box, and the facing by the velocity.
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

namespace velquin::monster {
namespace {

constexpr float kPeriodDistance = 6000;
constexpr int32_t kSmallBoxSide = 10;

}  // namespace

int64_t AttackPeriod(const MonsterData& monster) {
    if (!(monster.walkSpeed > 0)) {
        return static_cast<int64_t>(kPeriodDistance);
    }
    return standard::WholePixel(kPeriodDistance / monster.walkSpeed);
}

bool AttackPeriodOver(const MonsterData& monster, uint32_t now) {
    return Elapsed(now, monster.lastAttackTick) > AttackPeriod(monster);
}

Rect SmallBox(const MonsterData& monster) {
    const int32_t left = standard::WholePixel(static_cast<double>(monster.x) +
                                              (int64_t{monster.width} - kSmallBoxSide) / 2);
    const int32_t top = standard::WholePixel(static_cast<double>(monster.y) +
                                             (int64_t{monster.height} - kSmallBoxSide) / 2);
    return {left, top, standard::Offset(left, kSmallBoxSide), standard::Offset(top, kSmallBoxSide)};
}

void FaceCourse(MonsterData& monster) {
    if (monster.vy != 0) {
        monster.facing = monster.vy < 0 ? msg::kDirUp : msg::kDirDown;
    } else {
        monster.facing = monster.vx < 0 ? msg::kDirLeft : msg::kDirRight;
    }
}

void FaceVelocity(MonsterData& monster) {
    if (monster.vx != 0 || monster.vy != 0) {
        FaceCourse(monster);
    }
}

void SetVelocityAlong(MonsterData& monster, int32_t facing, float speed) {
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
