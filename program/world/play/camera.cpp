/*
 * Moves the camera one step: near axes snap first, then any distance left is covered along the
 * straight line.
 */
#include "program/world/play/camera.h"

#include <cmath>

namespace velquin {
namespace {

bool IsNear(double position, int32_t target) {
    return std::fabs(std::trunc(position - target)) < kCameraSpeed;
}

}  // namespace

void EaseCamera(double& x, double& y, int32_t targetX, int32_t targetY) {
    if (IsNear(x, targetX)) {
        x = targetX;
    }
    if (IsNear(y, targetY)) {
        y = targetY;
    }
    if (IsNear(x, targetX) && IsNear(y, targetY)) {
        x = targetX;
        y = targetY;
        return;
    }
    // In doubles: the squared distance of far targets does not fit 32 bits.
    const double dx = targetX - x;
    const double dy = targetY - y;
    // One axis is still at least 6 away, so this is never zero. For dx = dy = 10 it is 14, and
    // each axis moves 60 / 14, about 4.3.
    const double distance = std::trunc(std::sqrt(std::trunc(dx * dx + dy * dy)));
    x += kCameraSpeed * dx / distance;
    y += kCameraSpeed * dy / distance;
}

}  // namespace velquin
