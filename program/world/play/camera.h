// The play mode's camera: the centre of the view in map pixels, eased towards
// its target by a fixed distance per drawn frame.
#pragma once

#include <cstdint>

namespace velquin {

inline constexpr int kCameraSpeed = 6;

// One easing move of (x, y) towards the target: an axis closer than the speed
// snaps to it, otherwise the camera moves the speed along the straight line.
void EaseCamera(double& x, double& y, int32_t targetX, int32_t targetY);

}  // namespace velquin
