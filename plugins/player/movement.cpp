#include "plugins/player/movement.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "plugins/include/messages.h"
#include "plugins/player/ground.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr int32_t kCollisionSize = 24;
// The frame may rise this far above the map's top edge: the foot box, 40
// pixels below the frame's top, stays on the map.
constexpr float kHighestY = -33.0f;
// The point under the feet that a fall lands on.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 60;
// A fall drops 3 pixels a step, and 1 more for every 500 ms it lasts.
constexpr int32_t kFallDrop = 3;
constexpr uint32_t kFallAcceleration = 500;
constexpr float kKnockBackStep = 3.0f;
constexpr float kScriptRunStep = 5.0f;
// The tile attribute that stops even the songbird.
constexpr int32_t kBirdWall = 1;

struct Vector {
    int32_t x;
    int32_t y;
};

// The eight directions as signs of x and y: 0 down, then round by the right,
// up and the left, the diagonals between.
constexpr Vector kDirections[8] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                   {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

int32_t Turned(int32_t direction, int32_t by) {
    return (direction + by + 8) % 8;
}

int32_t SignOf(float value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

bool IsStill(float dx, float dy) {
    return SignOf(dx) == 0 && SignOf(dy) == 0;
}

// The direction of a movement that is not still.
int32_t DirectionOf(float dx, float dy) {
    // By the signs of y, then x (-1, 0, +1); the middle entry is never asked.
    constexpr int32_t kBySigns[3][3] = {{5, 4, 3}, {6, 0, 2}, {7, 0, 1}};
    return kBySigns[SignOf(dy) + 1][SignOf(dx) + 1];
}

// The box's edge or middle on each axis, the way the direction points.
Vector BoxPoint(const Rect& box, int32_t direction) {
    const auto along = [](int32_t sign, int32_t low, int32_t high) {
        return sign < 0 ? low : (sign > 0 ? high : (low + high) / 2);
    };
    const Vector& way = kDirections[direction];
    return {along(way.x, box.left, box.right), along(way.y, box.top, box.bottom)};
}

// Whether the box's points for the directions are all free once moved by
// (dx, dy). Every point is tested, as each test tells the objects it meets.
bool ArePointsFree(const GameObject* object, const PlayerData& data, const Rect& box,
                   std::initializer_list<int32_t> directions, float dx, float dy) {
    bool free = true;
    for (int32_t direction : directions) {
        const Vector point = BoxPoint(box, direction);
        free = !IsBlocked(object, data, Whole(static_cast<float>(point.x) + dx),
                          Whole(static_cast<float>(point.y) + dy)) &&
               free;
    }
    return free;
}

bool IsPointFree(const GameObject* object, const PlayerData& data, const Rect& box,
                 int32_t direction) {
    return ArePointsFree(object, data, box, {direction}, data.dx, data.dy);
}

// The slide round an obstacle on one side (-1 the side before the direction,
// +1 the side after): the way turned to that side at the whole speed on each
// axis it moves, when the three points on that side are free after it.
bool TrySlide(const GameObject* object, PlayerData& data, const Rect& box, int32_t direction,
              int32_t side) {
    const int32_t speed = Whole(data.speed);
    const Vector& way = kDirections[Turned(direction, side)];
    const float dx = static_cast<float>(way.x * speed);
    const float dy = static_cast<float>(way.y * speed);
    if (!ArePointsFree(object, data, box,
                       {Turned(direction, 2 * side), Turned(direction, side), direction}, dx, dy)) {
        return false;
    }
    data.dx = dx;
    data.dy = dy;
    return true;
}

// Keeps dx and dy when the way ahead is free, or turns them into a slide;
// false when the player cannot move at all.
bool FindWay(const GameObject* object, PlayerData& data) {
    const int32_t direction = DirectionOf(data.dx, data.dy);
    const Rect box = CollisionBox(data);
    const bool ahead = IsPointFree(object, data, box, direction);
    const bool before = IsPointFree(object, data, box, Turned(direction, -1));
    const bool after = IsPointFree(object, data, box, Turned(direction, 1));
    if (ahead && before && after) {
        return true;
    }
    if (before) {
        return TrySlide(object, data, box, direction, -1);
    }
    return after && TrySlide(object, data, box, direction, 1);
}

// Keeps the frame's far edge within the map's extent; an extent of none (no
// map loaded) bounds nothing.
void KeepWithin(float& position, int32_t size, int32_t extent) {
    const float farthest = static_cast<float>(extent) - static_cast<float>(size);
    if (extent >= 0 && position > farthest) {
        position = farthest;
    }
}

void KeepInsideMap(const GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    KeepWithin(data.x, data.width, services.GetMapWidth(data.map));
    KeepWithin(data.y, data.height, services.GetMapHeight(data.map));
    if (data.x < 0) {
        data.x = 0;
    }
    if (data.y < kHighestY) {
        data.y = kHighestY;
    }
}

// Vertical movement wins on diagonals.
int32_t FacingOf(float dx, float dy) {
    if (dy > 0) {
        return msg::kDirDown;
    }
    if (dy < 0) {
        return msg::kDirUp;
    }
    return dx >= 0 ? msg::kDirRight : msg::kDirLeft;
}

// The highest layer, up to the player's own, with a landing place under the
// feet; -1 for none. The search starts no higher than the map's top layer of
// tiles, whatever layer a loaded block names.
int32_t LandingLayer(const GameObject* object, const PlayerData& data) {
    const int32_t x = Whole(data.x) + kFeetX;
    const int32_t y = Whole(data.y) + kFeetY;
    const int32_t highest = std::min(data.layer, Services(object).GetLayerCount(data.map) - 1);
    for (int32_t layer = highest; layer >= 0; --layer) {
        if (IsLandingPlace(object, data, x, y, layer)) {
            return layer;
        }
    }
    return -1;
}

bool IsFacing(int32_t facing) {
    return facing >= msg::kDirDown && facing <= msg::kDirLeft;
}

// Puts a coordinate on its target when it is within reach; true when it is
// on it.
bool SnapOnto(float& coordinate, int32_t target, float reach) {
    const float goal = static_cast<float>(target);
    if (std::fabs(coordinate - goal) > reach) {
        return false;
    }
    coordinate = goal;
    return true;
}

float StepToward(float coordinate, int32_t target) {
    return static_cast<float>(SignOf(static_cast<float>(target) - coordinate)) * kScriptRunStep;
}

}  // namespace

bool IsLandingPlace(const GameObject* object, const PlayerData& data, int32_t x, int32_t y,
                    int32_t layer) {
    const EngineServices& services = Services(object);
    if (!services.IsPointWalkable(data.map, x, y, layer) ||
        services.CheckPointCollision(object->handle, x, y, layer, data.map, nullptr, nullptr)) {
        return false;
    }
    const int32_t ground = services.GetMaterialAt(data.map, x, y, layer);
    return ground >= 0 && ground != material::kLedge;
}

Rect FootBox(float x, float y, int32_t size) {
    const int32_t left = Whole(x + static_cast<float>((kFrameWidth - size) / 2));
    const int32_t top = Whole(y + static_cast<float>(kFrameHeight - size));
    return {left, top, left + size, top + size};
}

Rect CollisionBox(const PlayerData& data) {
    return FootBox(data.x, data.y, kCollisionSize);
}

bool IsBlocked(const GameObject* object, const PlayerData& data, int32_t x, int32_t y) {
    const EngineServices& services = Services(object);
    if (data.character == kQuessa && IsBird(data)) {
        return services.GetTileAttribute(data.map, x, y, data.layer) == kBirdWall;
    }
    return services.CheckPointCollision(object->handle, x, y, data.layer, data.map, nullptr,
                                        nullptr) ||
           !services.IsPointWalkable(data.map, x, y, data.layer);
}

void MovePlayer(GameObject* object, PlayerData& data) {
    if (IsStill(data.dx, data.dy) || !FindWay(object, data)) {
        return;
    }
    // The box on the grid is the one from before the bounds moved her.
    const Rect before = CollisionBox(data);
    KeepInsideMap(object, data);
    data.x += data.dx;
    data.y += data.dy;
    const Rect after = CollisionBox(data);
    const EngineServices& services = Services(object);
    services.RemoveCollisionRects(object->handle, &before, data.layer, data.map);
    services.AddCollisionRect(object->handle, &after, data.layer, data.map);
    data.facing = FacingOf(data.dx, data.dy);
}

void StepFall(GameObject* object, PlayerData& data) {
    const uint32_t lasted = Now() - data.ledgeTick;
    data.dy = static_cast<float>(lasted / kFallAcceleration + kFallDrop);
    data.y += data.dy;
    const int32_t landing = LandingLayer(object, data);
    if (landing >= 0) {
        data.layer = landing;
        EnterState(object, data, player_state::kLanding);
    }
}

// An attacker that gave no facing (one that does not answer "GETDIR" gives
// -1) shows no way to push: the player stays where she is, facing as before.
void KnockBack(GameObject*, PlayerData& data) {
    if (data.attacker == 0 || !IsFacing(data.attackerFacing)) {
        return;
    }
    data.facing = data.attackerFacing;
    const Vector& way = kDirections[2 * data.facing];
    data.dx = static_cast<float>(way.x) * kKnockBackStep;
    data.dy = static_cast<float>(way.y) * kKnockBackStep;
}

void WalkToScriptTarget(GameObject* object, PlayerData& data) {
    data.dx = 0;
    data.dy = 0;
    if (data.x == static_cast<float>(data.scriptTargetX) &&
        data.y == static_cast<float>(data.scriptTargetY)) {
        data.state = player_state::kStand;
        return;
    }
    const float reach = data.speed + 1;
    const bool onX = SnapOnto(data.x, data.scriptTargetX, reach);
    const bool onY = SnapOnto(data.y, data.scriptTargetY, reach);
    if (onX && onY) {
        return;
    }
    EnterState(object, data, player_state::kRun);
    data.dx = StepToward(data.x, data.scriptTargetX);
    data.dy = StepToward(data.y, data.scriptTargetY);
    data.facing = FacingOf(data.dx, data.dy);
}

}  // namespace velquin::player
