// What grows and lies about off the tracks: the forests, trees, bushes and rocks scattered over
// the hills, all kept clear of the tracks, the river, the houses and the steepest slopes.
#pragma once

#include <vector>

namespace wh {

class OffroadGround;
class Transform;
struct BuildingFootprint;
struct OffroadMap;

struct ScatterCount {
  int trees = 0;
  int bushes = 0;
  int rocks = 0;
};

class OffroadScatter {
 public:
  static ScatterCount Build(Transform* parent, const OffroadMap& map, const OffroadGround& ground,
                            const std::vector<BuildingFootprint>& buildings, float minX, float maxX,
                            float minZ, float maxZ);
};

}  // namespace wh
