// The city's ground: flat but for its hills, each a smooth rise of cosine shape. Everything the
// city builds stands on HeightAt, and the road network is lifted onto it so traffic drives on the
// same surface the bus does.
#pragma once

#include <vector>

#include "content/world/city/CityMap.h"

namespace wh {

class RoadNetwork;
class Transform;

class CityTerrain {
 public:
  explicit CityTerrain(std::vector<CityHill> hills) : hills_(std::move(hills)) {}

  float HeightAt(float x, float z) const;
  // Puts every lane point and junction at the ground's height; straight stretches over a hill
  // get a point every few metres so the lane follows the slope.
  void LiftNetwork(RoadNetwork& network) const;
  // Grass tiles of at most `tile` metres, each with its own mesh collider on the "Ground" layer
  // (wheel casts against one huge shape miss now and then).
  void BuildGround(Transform* parent, float minX, float maxX, float minZ, float maxZ,
                   float tile = 100.0f) const;

 private:
  std::vector<CityHill> hills_;
};

}  // namespace wh
