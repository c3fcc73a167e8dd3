// Triangle collection for the navigation mesh build.
#include "platform/nav/NavMeshInput.h"

namespace wh {

void NavMeshInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavArea area) {
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  areas.push_back(area);
}

void NavMeshInput::AddBox(const Vector3 corners[8], NavArea area) {
  // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  Vector3 center = Vector3::Zero();
  for (int i = 0; i < 8; ++i) center += corners[i] * 0.125f;
  for (const auto& face : kFaces) {
    const Vector3& a = corners[face[0]];
    for (int t = 1; t <= 2; ++t) {
      Vector3 b = corners[face[t]];
      Vector3 c = corners[face[t + 1]];
      // The mesh builder reads a triangle's upward side from its winding (b - a) x (c - a).
      const Vector3 normal = Vector3::Cross(b - a, c - a);
      if (Vector3::Dot(normal, (a + b + c) * (1.0f / 3.0f) - center) < 0.0f) std::swap(b, c);
      // Only the top of a walkable box is floor; its sides and bottom are solid.
      const bool top = Vector3::Cross(b - a, c - a).Normalized().y > 0.7f;
      AddTriangle(a, b, c, top ? area : NavArea::NotWalkable);
    }
  }
}

}  // namespace wh
