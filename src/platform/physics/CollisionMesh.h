// Triangle data for mesh colliders, shared between colliders (and copies of them) by pointer.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

struct CollisionMesh {
  std::vector<Vector3> vertices;
  // Three vertex indices per triangle.
  std::vector<int> triangles;
};

}  // namespace wh
