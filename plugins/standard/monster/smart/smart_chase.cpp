// The smart monster's chase: it aims a little short of the player to cut
// her off, follows a wall round while the way is blocked, looking every
// half second whether a straight line has opened, wanders while she is out
// of range, and strikes her within reach.
#include <cmath>

#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace msg = velquin::msg;

namespace velquin::monster {
namespace {

// The player's point the chase and the blow aim at.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 48;
// The aim falls this far short of the player, across and along.
constexpr int64_t kShortX = 2;
constexpr int64_t kShortY = 4;
// A blow reaches this much beyond the monster's reach.
constexpr int64_t kReachAllowance = 15;
// While following a wall the straight line is tried no oftener than this.
constexpr int64_t kLineTestPeriod = 500;
constexpr int32_t kClockwise = 1;
constexpr int32_t kCounterClockwise = 3;

// Where the chase heads: the player's point aimed short, along the other
// axis only when level across, as the monster's top-left place.
Point InterceptTarget(const MonsterData& monster, Point player) {
    const auto x = static_cast<double>(monster.x);
    const auto y = static_cast<double>(monster.y);
    const auto px = static_cast<double>(player.x);
    const auto py = static_cast<double>(player.y);
    if (px > x) {
        player.x -= kShortX;
    } else if (px < x) {
        player.x += kShortX;
    } else if (py > y) {
        player.y -= kShortY;
    } else if (py < y) {
        player.y += kShortY;
    }
    return {player.x - monster.width / 2, player.y - monster.height / 2};
}

// The chase on one axis: the walking speed toward the target unless within
// a step and a pixel of it.
float Toward(double distance, float speed) {
    if (std::abs(distance) < static_cast<double>(speed) + 1) {
        return 0;
    }
    return distance > 0 ? speed : -speed;
}

bool IsOpen(GameObject* object, float vx, float vy) {
    return TestDirectionalCollision(object, vx, vy, 0) != 0;
}

// One step along a wall: back round the corner the wall turns away at,
// on while the way is open, else round the next corner it turns in at.
// Answers false when the straight line has opened and the follow ends.
bool FollowWall(GameObject* object, MonsterData& monster) {
    const uint32_t now = Now();
    if (Elapsed(now, monster.lastLineTestTick) > kLineTestPeriod) {
        monster.lastLineTestTick = now;
        if (PlayerInLineSMonster(object, -1, -1) != 0) {
            monster.wallFollow = 0;
            return false;
        }
    }
    float vx = monster.vx;
    float vy = monster.vy;
    TurnSMonster(object, &vx, &vy, kCounterClockwise);
    if (IsOpen(object, vx, vy)) {
        --monster.wallFollow;
        monster.vx = vx;
        monster.vy = vy;
    } else if (!IsOpen(object, monster.vx, monster.vy)) {
        TurnSMonster(object, &monster.vx, &monster.vy, kClockwise);
        ++monster.wallFollow;
    }
    return true;
}

// Straight at the target while the way is open; a blocked way starts a
// follow along the wall.
void Steer(GameObject* object, MonsterData& monster, Point target) {
    if (!IsOpen(object, monster.vx, monster.vy)) {
        TurnSMonster(object, &monster.vx, &monster.vy, kClockwise);
        ++monster.wallFollow;
        return;
    }
    monster.vy = Toward(static_cast<double>(target.y) - monster.y, monster.walkSpeed);
    monster.vx = Toward(static_cast<double>(target.x) - monster.x, monster.walkSpeed);
}

// The blow's aim: the player's point, moved toward the monster a little on
// each axis where it lies beyond, then where it lies before.
Point BlowTarget(const MonsterData& monster, Point player) {
    if (static_cast<double>(player.x) > monster.x) {
        player.x -= kShortX;
    }
    if (static_cast<double>(player.x) < monster.x) {
        player.x += kShortX;
    }
    if (static_cast<double>(player.y) > monster.y) {
        player.y -= kShortY;
    }
    if (static_cast<double>(player.y) < monster.y) {
        player.y += kShortY;
    }
    return player;
}

// Facing the aim: across while it lies more than a step to the side, else
// up or down.
void FaceTarget(MonsterData& monster, Point target) {
    const int32_t centreX = standard::WholePixel(monster.x + monster.width / 2);
    const int32_t centreY = standard::WholePixel(monster.y + monster.height / 2);
    if (std::abs(static_cast<double>(target.x - centreX)) > monster.walkSpeed) {
        monster.facing = centreX < target.x ? msg::kDirRight : msg::kDirLeft;
    } else {
        monster.facing = target.y > centreY ? msg::kDirDown : msg::kDirUp;
    }
}

void Blow(GameObject* object, MonsterData& monster, uint32_t target, uint32_t now) {
    if (!MayStrike(monster, now)) {
        return;
    }
    monster.state = monster_state::kAttack;
    monster.attackStarted = 0;
    if (StrikeTarget(object, monster, target)) {
        Services(object).ResetAnimation(monster.attackAnim, monster.facing);
    }
    monster.vx = 0;
    monster.vy = 0;
}

}  // namespace

bool PlayerWithinSMonster(const GameObject* object, const MonsterData& monster, bool reach,
                          Point point) {
    if (point.x == 0 || point.y == 0) {
        const uint32_t player = NearestPlayer(object, monster);
        if (player == 0) {
            return false;
        }
        point = PositionOf(object, player, kFeetX, kFeetY);
    }
    const int64_t radius = reach ? monster.reach + kReachAllowance : monster.range;
    return CentreWithin(monster, point, radius);
}

void WanderSMonster(GameObject* object) {
    MonsterData* data = MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    data->state = monster_state::kWander;
    WanderMonster(object);
    if (PlayerWithinSMonster(object, *data, false, {0, 0})) {
        InterceptSMonster(object);
    }
}

void SMonsterAttackPlayer(GameObject* object) {
    MonsterData* data = MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    data->state = monster_state::kChase;
    const uint32_t player = NearestPlayer(object, *data);
    if (player == 0) {
        return;
    }
    FaceTarget(*data, BlowTarget(*data, PositionOf(object, player, kFeetX, kFeetY)));
    const uint32_t now = Now();
    if (data->attackStarted == 0) {
        data->attackStarted = 1;
        data->attackStartTick = now;
    }
    for (const uint32_t target : standard::ObjectsIn(object, BlowArea(*data), data->layer)) {
        Blow(object, *data, target, now);
    }
}

}  // namespace velquin::monster

VELQUIN_EXPORT void InterceptSMonster(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    data->state = velquin::monster_state::kChase;
    const uint32_t player = monster::NearestPlayer(object, *data);
    if (player == 0) {
        return;
    }
    const monster::Point target = monster::InterceptTarget(
        *data, monster::PositionOf(object, player, monster::kFeetX, monster::kFeetY,
                                   monster::Self(object)));
    if (data->wallFollow > 0) {
        if (!monster::FollowWall(object, *data)) {
            return;
        }
    } else {
        monster::Steer(object, *data, target);
    }
    monster::FaceCourse(*data);
}
