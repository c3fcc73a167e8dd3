// Wooden fences along the map's fence lines, and the world's edge: walls round the drivable
// area, standing in the ridges that rise along the border.
#pragma once

namespace wh {

class OffroadGround;
class Transform;
struct OffroadMap;

class OffroadFences {
 public:
  static int Build(Transform* parent, const OffroadMap& map, const OffroadGround& ground);
  // Walls just outside minX..maxX × minZ..maxZ, from below the lowest ground to well above the
  // highest, so nothing leaves however it comes at them.
  static void BuildEdge(Transform* parent, const OffroadGround& ground, float minX, float maxX,
                        float minZ, float maxZ);
};

}  // namespace wh
