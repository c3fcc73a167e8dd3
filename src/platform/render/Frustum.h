// The six planes of a camera's view volume, for telling whether a box can be seen.
#pragma once

#include <array>

#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"

namespace wh {

struct Frustum {
  // Left, right, bottom, top, near, far; every normal points into the volume.
  std::array<Plane, 6> planes;

  // From an OpenGL projection * view matrix (clip depth -1..1).
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);
  // False only when the box lies wholly outside one plane (boxes near a corner may pass).
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vector3& point) const;
};

}  // namespace wh
