// The walks the plain brain shares with the smart one: the scripted walk to
// the target a script gives, and the retreat from the party's leader.
#include <cstdlib>

#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;

namespace velquin::monster {
namespace {

// The point of the party's leader that a retreat runs from.
constexpr int32_t kRetreatX = 16;
constexpr int32_t kRetreatY = 42;

// Within a step and a pixel of the target the coordinate is put on it;
// otherwise the walking speed heads for it.
float TowardTarget(float& coordinate, int32_t target, float speed) {
    const auto onto = static_cast<float>(target);
    const int64_t off = standard::WholePixel(static_cast<double>(coordinate) - target);
    if (static_cast<double>(std::llabs(off)) <= static_cast<double>(speed) + 1) {
        coordinate = onto;
    }
    if (coordinate == onto) {
        return 0;
    }
    return onto > coordinate ? speed : -speed;
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void GoToPointSMonster(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    data->vx = monster::TowardTarget(data->x, data->targetX, data->walkSpeed);
    data->vy = monster::TowardTarget(data->y, data->targetY, data->walkSpeed);
    // On the target it keeps the facing it was given.
    monster::FaceVelocity(*data);
}

VELQUIN_EXPORT void RunSMonster(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    data->state = velquin::monster_state::kFlee;
    const uint32_t leader = monster::Services(object).GetPartyLeader(0);
    if (leader == 0) {
        return;
    }
    const monster::Point from =
        monster::PositionOf(object, leader, monster::kRetreatX, monster::kRetreatY);
    data->vx = monster::Away(data->x, from.x, data->walkSpeed, data->vx);
    data->vy = monster::Away(data->y, from.y, data->walkSpeed, data->vy);
}
