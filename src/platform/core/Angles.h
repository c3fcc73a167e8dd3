// Heading and elevation of a direction in degrees, for steering, cameras and compasses.
#pragma once

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector3.h"

namespace wh {

// Rotation about Up from Forward to dir's ground-plane part, in (-180, 180]:
// Forward is 0, Right is 90, Left is -90. A vertical or zero dir gives 0.
inline float Yaw(const Vector3& dir) {
  return std::atan2(dir.x, dir.z) * Mathf::kRad2Deg;
}

// Elevation of dir above the ground plane in [-90, 90], positive upward. Note that this is the
// negative of the Euler x angle, which turns Forward downward when positive.
inline float Pitch(const Vector3& dir) {
  return std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * Mathf::kRad2Deg;
}

// The unit direction with the given yaw and pitch (the inverse of Yaw and Pitch).
inline Vector3 DirectionFromYawPitch(float yawDegrees, float pitchDegrees) {
  const float yaw = yawDegrees * Mathf::kDeg2Rad;
  const float pitch = pitchDegrees * Mathf::kDeg2Rad;
  const float c = std::cos(pitch);
  return {std::sin(yaw) * c, std::sin(pitch), std::cos(yaw) * c};
}

}  // namespace wh
