// World-space triangles and their area types, gathered from the walkable sources of a scene.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/nav/NavArea.h"

namespace wh {

struct NavMeshInput {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<NavArea> areas;  // one per triangle

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavArea area);
  // A box's twelve faces, wound so that their normals point outwards.
  void AddBox(const Vector3 corners[8], NavArea area);
  int TriangleCount() const { return static_cast<int>(areas.size()); }
};

}  // namespace wh
