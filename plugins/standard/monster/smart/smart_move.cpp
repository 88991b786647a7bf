// How a smart monster moves and looks ahead: a box probed ahead that stops a
// blocked component without sliding, the test of a way before it is taken,
// the straight walk tried in thought toward a point, and the quarter turns
// of a wall follower. A monster that gets stuck wanders off.
#include <cmath>

#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;

namespace velquin::monster {
namespace {

// The straight walk tried toward a point goes in steps of this many pixels,
// and no further than so many of them.
constexpr float kLineStep = 10;
constexpr int32_t kLineSteps = 10000;
// The player's point that the straight walk aims at.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 48;

// A stopped monster that no script holds and no blow or hurt keeps still
// remembers where it got stuck and wanders off.
void Stuck(GameObject* object, MonsterData& monster) {
    if (monster.ai == monster_ai::kScripted || monster.state == monster_state::kAttack ||
        monster.state == monster_state::kHurt) {
        return;
    }
    monster.targetX = standard::WholePixel(monster.x);
    monster.targetY = standard::WholePixel(monster.y);
    WanderSMonster(object);
}

void Place(GameObject* object, MonsterData& monster, const Rect& box, float vx, float vy) {
    monster.x += vx;
    monster.y += vy;
    monster.vx = vx;
    monster.vy = vy;
    if (vx == 0 && vy == 0) {
        Stuck(object, monster);
    }
    const EngineServices& services = Services(object);
    services.RemoveCollisionRects(object->handle, &box, monster.layer, object->map);
    if (monster.state != monster_state::kDying) {
        const Rect moved = SmartBox(monster);
        services.AddCollisionRect(object->handle, &moved, monster.layer, object->map);
    }
}

// A sign of the whole part of a component.
float Sign(float component) {
    const float whole = std::trunc(component);
    if (whole == 0 || !(whole == whole)) {
        return 0;
    }
    return whole < 0 ? -1.0F : 1.0F;
}

// The straight walk's step on one axis: none within a step of the point,
// else a step toward it.
float LineStep(double distance) {
    if (std::abs(distance) < kLineStep + 1) {
        return 0;
    }
    return distance > 0 ? kLineStep : -kLineStep;
}

// The straight walk in thought from where the monster stands, until it
// comes within reach of the point or a wall stops it: whether it reached.
bool WalksInLine(GameObject* object, MonsterData& monster, Point target) {
    for (int32_t step = 0; step < kLineSteps; ++step) {
        const double centreY = static_cast<double>(monster.y) + monster.height / 2;
        const double centreX = static_cast<double>(monster.x) + monster.width / 2;
        monster.vy = LineStep(static_cast<double>(target.y) - centreY);
        monster.vx = LineStep(static_cast<double>(target.x) - centreX);
        MoveSMonster(object, nullptr, nullptr, nullptr, 0);
        monster.x += monster.vx;
        monster.y += monster.vy;
        if (PlayerWithinSMonster(object, monster, true, target) ||
            (monster.vx == 0 && monster.vy == 0)) {
            break;
        }
    }
    return PlayerWithinSMonster(object, monster, true, target);
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void MoveSMonster(GameObject* object, const velquin::Rect* box, float* vx, float* vy,
                                 uint8_t apply) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    const velquin::Rect probed = box != nullptr ? *box : monster::SmartBox(*data);
    float& across = vx != nullptr ? *vx : data->vx;
    float& along = vy != nullptr ? *vy : data->vy;
    if (across != 0 && monster::ProbeColumn(object, *data, probed, across).Any()) {
        across = 0;
    }
    if (along != 0 && monster::ProbeRow(object, *data, probed, along).Any()) {
        along = 0;
    }
    if (apply != 0) {
        monster::Place(object, *data, probed, across, along);
    }
}

VELQUIN_EXPORT void SimpleMoveSMonster(GameObject* object) {
    MoveSMonster(object, nullptr, nullptr, nullptr, 1);
}

VELQUIN_EXPORT int32_t TestDirectionalCollision(GameObject* object, float vx, float vy,
                                                int32_t side) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return 0;
    }
    if (vx == 0 && vy == 0) {
        return 1;
    }
    const velquin::Rect box = monster::CentredBox(*data, side != 0 ? side : data->height / 3);
    if (!velquin::standard::ObjectsIn(object, box, data->layer).empty()) {
        return 0;
    }
    MoveSMonster(object, &box, &vx, &vy, 0);
    return vx != 0 || vy != 0 ? 1 : 0;
}

VELQUIN_EXPORT uint8_t PlayerInLineSMonster(GameObject* object, int32_t x, int32_t y) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return 0;
    }
    monster::Point target{x, y};
    if (x == -1 || y == -1) {
        const uint32_t player = monster::NearestPlayer(object, *data);
        if (player == 0) {
            return 0;
        }
        target = monster::PositionOf(object, player, monster::kFeetX, monster::kFeetY,
                                     monster::Self(object));
    }
    const MonsterData saved = *data;
    data->walkSpeed = monster::kLineStep;
    const bool inLine = monster::WalksInLine(object, *data, target);
    data->x = saved.x;
    data->y = saved.y;
    data->walkSpeed = saved.walkSpeed;
    data->vx = saved.vx;
    data->vy = saved.vy;
    return inLine ? 1 : 0;
}

VELQUIN_EXPORT void TurnSMonster(GameObject* object, float* vx, float* vy, int32_t mode) {
    const MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr || vx == nullptr || vy == nullptr) {
        return;
    }
    const float across = monster::Sign(*vx);
    const float along = monster::Sign(*vy);
    if (mode == 1) {
        *vx = -along * data->walkSpeed;
        *vy = across * data->walkSpeed;
    } else if (mode == 3) {
        *vx = along * data->walkSpeed;
        *vy = -across * data->walkSpeed;
    }
}
