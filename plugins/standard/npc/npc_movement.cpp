// The walking character's moves. Each move probes three points of the feet
// box's leading edge, moved by the velocity: both ends and the middle. When
// only one end is blocked, the character slides 3 pixels a step towards the
// free end, past the corner, as long as it was not already moving that way.
#include "plugins/standard/npc/npc_movement.h"

#include <cmath>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

constexpr int32_t kFeetSize = 26;
constexpr int32_t kLastPixel = kFeetSize - 1;
constexpr int32_t kMiddlePixel = 13;
constexpr float kSlide = 3;

bool IsBlocked(const GameObject* object, const NpcBlock& npc, int32_t x, int32_t y) {
    const EngineServices& services = Services(object);
    return services.CheckPointCollision(object->handle, x, y, npc.layer, object->map, nullptr,
                                        nullptr) ||
           !services.IsPointWalkable(object->map, x, y, npc.layer);
}

// The leading line of an edge from `first` to first + 25, moved by `by`.
int32_t LeadingLine(int32_t first, float by) {
    return WholePixel(static_cast<double>(by > 0 ? Offset(first, kLastPixel) : first) + by);
}

// The probes of an edge: its first end (top or left), its last end (bottom or
// right) and its middle.
struct Edge {
    bool first;
    bool last;
    bool middle;

    bool Any() const { return first || last || middle; }
    // Towards the free end when only one end is blocked.
    float Slide() const {
        if (first && !last) {
            return kSlide;
        }
        return last && !first ? -kSlide : 0;
    }
};

Edge ProbeColumn(const GameObject* object, const NpcBlock& npc, int32_t column, int32_t top) {
    return {IsBlocked(object, npc, column, top),
            IsBlocked(object, npc, column, Offset(top, kLastPixel)),
            IsBlocked(object, npc, column, Offset(top, kMiddlePixel))};
}

Edge ProbeRow(const GameObject* object, const NpcBlock& npc, int32_t row, int32_t left) {
    return {IsBlocked(object, npc, left, row),
            IsBlocked(object, npc, Offset(left, kLastPixel), row),
            IsBlocked(object, npc, Offset(left, kMiddlePixel), row)};
}

// Within speed + 1 of the target the coordinate is put on it.
bool SnapOnto(float& coordinate, int32_t target, float speed) {
    const auto onto = static_cast<float>(target);
    if (std::abs(coordinate - onto) <= speed + 1) {
        coordinate = onto;
        return true;
    }
    return false;
}

float Toward(float coordinate, int32_t target, float speed) {
    const auto onto = static_cast<float>(target);
    if (coordinate < onto) {
        return speed;
    }
    return coordinate > onto ? -speed : 0;
}

// A talk holds it still until the conversation is over; answers whether the
// conversation still runs.
bool HeldByTalk(const GameObject* object, const NpcBlock& npc) {
    return npc.state == npc_state::kTalking && !Services(object).IsPlayModeActive();
}

// The wanderer's courses by draw: left, right, up, down; a fifth draw stands.
constexpr int32_t kCourseFacings[] = {msg::kDirLeft, msg::kDirRight, msg::kDirUp, msg::kDirDown};
constexpr int32_t kCourseDraws = 5;

}  // namespace

Rect FeetBox(const NpcBlock& npc) {
    const int32_t left = Offset(WholePixel(npc.x), (int64_t{npc.width} - kFeetSize) / 2);
    const int32_t top = Offset(WholePixel(npc.y), int64_t{npc.height} - kFeetSize);
    return {left, top, Offset(left, kFeetSize), Offset(top, kFeetSize)};
}

bool Move(const GameObject* object, NpcBlock& npc) {
    const Rect box = FeetBox(npc);
    const bool movedAcross = npc.vx != 0;
    if (npc.vx != 0) {
        const Edge edge = ProbeColumn(object, npc, LeadingLine(box.left, npc.vx), box.top);
        if (npc.vy == 0) {
            npc.vy = edge.Slide();
        }
        if (edge.Any()) {
            npc.vx = 0;
        }
    }
    if (npc.vy != 0) {
        const Edge edge = ProbeRow(object, npc, LeadingLine(box.top, npc.vy), box.left);
        if (!movedAcross) {
            npc.vx = edge.Slide();
        }
        if (edge.Any()) {
            npc.vy = 0;
        }
    }
    const EngineServices& services = Services(object);
    services.RemoveCollisionRects(object->handle, nullptr, npc.layer, object->map);
    npc.x += npc.vx;
    npc.y += npc.vy;
    const Rect moved = FeetBox(npc);
    services.AddCollisionRect(object->handle, &moved, npc.layer, object->map);
    return npc.vx != 0 || npc.vy != 0;
}

void FaceMovement(NpcBlock& npc) {
    if (npc.vy != 0) {
        npc.facing = npc.vy < 0 ? msg::kDirUp : msg::kDirDown;
    } else {
        npc.facing = npc.vx >= 0 ? msg::kDirRight : msg::kDirLeft;
    }
}

void WalkToTarget(const GameObject* object, NpcBlock& npc) {
    if (HeldByTalk(object, npc)) {
        return;
    }
    if (npc.state == npc_state::kTalking) {
        npc.facing = npc.savedFacing;
    }
    npc.vx = 0;
    npc.vy = 0;
    if (npc.x == static_cast<float>(npc.targetX) && npc.y == static_cast<float>(npc.targetY)) {
        SetState(npc, npc_state::kStanding);
        return;
    }
    const bool snappedX = SnapOnto(npc.x, npc.targetX, npc.speed);
    const bool snappedY = SnapOnto(npc.y, npc.targetY, npc.speed);
    if (snappedX && snappedY) {
        return;
    }
    SetState(npc, npc_state::kWalking);
    npc.vx = Toward(npc.x, npc.targetX, npc.speed);
    npc.vy = Toward(npc.y, npc.targetY, npc.speed);
    // Set before the move, so it shows only when the move is blocked.
    if (std::abs(WholePixel(npc.vy)) <= 1) {
        npc.facing = npc.vx >= 0 ? msg::kDirRight : msg::kDirLeft;
    } else {
        npc.facing = npc.vy > 0 ? msg::kDirDown : msg::kDirUp;
    }
}

void Wander(const GameObject* object, NpcBlock& npc) {
    if (HeldByTalk(object, npc)) {
        return;
    }
    if (npc.state == npc_state::kTalking) {
        SetState(npc, npc_state::kStanding);
        npc.facing = npc.savedFacing;
    }
    if (npc.countdown > 1) {
        --npc.countdown;
        return;
    }
    npc.vx = 0;
    npc.vy = 0;
    const int32_t draw = os::Random() % kCourseDraws;
    if (draw == kCourseDraws - 1) {
        SetState(npc, npc_state::kStanding);
        npc.countdown = os::Random() % 20 + 30;
        return;
    }
    npc.facing = kCourseFacings[draw];
    SetVelocityAlong(npc, npc.facing, npc.speed);
    SetState(npc, npc_state::kWalking);
    npc.countdown = os::Random() % 20 + 15;
}

void SetState(NpcBlock& npc, int32_t state) {
    if (npc.state != state) {
        npc.previousState = npc.state;
        npc.state = state;
    }
}

void SetVelocityAlong(NpcBlock& npc, int32_t facing, float pixels) {
    npc.vx = 0;
    npc.vy = 0;
    switch (facing) {
        case msg::kDirDown:
            npc.vy = pixels;
            break;
        case msg::kDirRight:
            npc.vx = pixels;
            break;
        case msg::kDirUp:
            npc.vy = -pixels;
            break;
        case msg::kDirLeft:
            npc.vx = -pixels;
            break;
        default:
            break;
    }
}

}  // namespace velquin::standard
