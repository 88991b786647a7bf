// The plain brain's walks: the random walk, the chase, the flight from the
// party's leader, the knock-back of a blow, and the switch to running while
// the player is far.
#include <cmath>
#include <limits>
#include <utility>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace msg = velquin::msg;

namespace velquin::monster {
namespace {

// The random walk's legs by draw: left, right, up, down; a fifth draw stands.
constexpr int32_t kLegFacings[] = {msg::kDirLeft, msg::kDirRight, msg::kDirUp, msg::kDirDown};
constexpr int32_t kLegDraws = 5;
constexpr int32_t kWalkPixels = 20;
constexpr int32_t kPausePixels = 80;
constexpr int32_t kLengthDraws = 50;

// The feet of the party's leader and of the player that the chase and the
// flight aim at.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 48;
// The point of the player that the switch to running measures to, and how
// near it walks again.
constexpr int32_t kRunPointX = 16;
constexpr int32_t kRunPointY = 32;
constexpr double kNearSquared = 64 * 64;
// No closer than this is chased on an axis.
constexpr double kChaseSlack = 2;

// The steps a leg of `pixels` takes at the walking speed; a monster that
// does not walk takes them as long as one of speed 1.
int32_t LegSteps(const MonsterData& monster, int32_t pixels) {
    const float pace = monster.walkSpeed > 0 ? monster.walkSpeed : 1;
    return standard::WholePixel(static_cast<float>(pixels) / pace);
}

void KeepLeg(MonsterData& monster) {
    if ((monster.vx != 0) != (monster.vy != 0)) {
        FaceCourse(monster);
    }
}

void NewLeg(MonsterData& monster) {
    const int32_t draw = os::Random() % kLegDraws;
    if (draw == kLegDraws - 1) {
        monster.vx = 0;
        monster.vy = 0;
        monster.wanderCountdown = LegSteps(monster, kPausePixels + os::Random() % kLengthDraws);
        return;
    }
    monster.facing = kLegFacings[draw];
    SetVelocityAlong(monster, monster.facing, monster.walkSpeed);
    monster.wanderCountdown = LegSteps(monster, kWalkPixels + os::Random() % kLengthDraws);
}

// The chase on one axis: the walking speed toward the target while it is
// farther than a step and a pixel, and farther than the slack.
float Toward(double distance, float speed) {
    const double far = std::abs(distance);
    if (far <= static_cast<double>(speed) + 1 || far <= kChaseSlack) {
        return 0;
    }
    return distance > 0 ? speed : -speed;
}

void SwapSpeeds(MonsterData& monster) {
    std::swap(monster.walkSpeed, monster.runSpeed);
    monster.running = monster.running != 0 ? 0 : 1;
}

bool IsNear(const GameObject* object, const MonsterData& monster, uint32_t player) {
    const Point point = PositionOf(object, player, kRunPointX, kRunPointY);
    const double dx = static_cast<double>(point.x) - monster.x;
    const double dy = static_cast<double>(point.y) - monster.y;
    return std::floor(dx * dx + dy * dy) < kNearSquared;
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void WanderMonster(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    if (data->wanderCountdown > std::numeric_limits<int32_t>::min()) {
        --data->wanderCountdown;
    }
    if (data->wanderCountdown > 0) {
        monster::KeepLeg(*data);
    } else {
        monster::NewLeg(*data);
    }
}

VELQUIN_EXPORT void GoTowardsPlayer(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    const uint32_t player = data != nullptr ? monster::NearestPlayer(object, *data) : 0;
    if (player == 0) {
        return;
    }
    const monster::Point target =
        monster::PositionOf(object, player, monster::kFeetX, monster::kFeetY);
    const int32_t centreX = velquin::standard::WholePixel(data->x + data->width / 2);
    const int32_t centreY = velquin::standard::WholePixel(data->y + data->height / 2);
    data->vx = monster::Toward(static_cast<double>(target.x - centreX), data->walkSpeed);
    data->vy = monster::Toward(static_cast<double>(target.y - centreY), data->walkSpeed);
    monster::FaceCourse(*data);
    data->state = velquin::monster_state::kChase;
}

VELQUIN_EXPORT void RunAwayMonster(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    const uint32_t leader = data != nullptr ? monster::Services(object).GetPartyLeader(0) : 0;
    if (leader == 0) {
        return;
    }
    const monster::Point from =
        monster::PositionOf(object, leader, monster::kFeetX, monster::kFeetY);
    data->vx = monster::Away(data->x, from.x, data->walkSpeed, data->vx);
    data->vy = monster::Away(data->y, from.y, data->walkSpeed, data->vy);
    monster::FaceCourse(*data);
}

VELQUIN_EXPORT void MonsterOuch(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr || data->lastAttacker == 0) {
        return;
    }
    if (data->facing >= msg::kDirDown && data->facing <= msg::kDirLeft) {
        // Backwards: along the facing turned about.
        monster::SetVelocityAlong(*data, (data->facing + 2) % 4, data->walkSpeed);
    }
}

VELQUIN_EXPORT void MonsterRun(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    const bool chasing = data->state == velquin::monster_state::kChase;
    if (data->running != 0 && !chasing) {
        monster::SwapSpeeds(*data);
        return;
    }
    const uint32_t player = chasing ? monster::NearestPlayer(object, *data) : 0;
    if (player != 0 && monster::IsNear(object, *data, player) == (data->running != 0)) {
        monster::SwapSpeeds(*data);
    }
}
