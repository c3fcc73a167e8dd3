// The city's blocks: the squares between its street grid filled with buildings along their
// edges (height, size and style seeded, taller towards the centre), except where a lot makes a
// block a park or a car park. Every footprint keeps clear of the streets and pavements.
#pragma once

#include <cstdint>
#include <vector>

namespace wh {

class CityTerrain;
class Transform;
struct CityMap;

struct CityBuilding {
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  float base = 0.0f;    // bottom of the walls, a little below the lowest ground under them
  float height = 0.0f;  // from the ground to the roof
  int style = 0;

  bool Contains(float x, float z, float margin = 0.0f) const {
    return x > minX - margin && x < maxX + margin && z > minZ - margin && z < maxZ + margin;
  }
};

class CityBlocks {
 public:
  // Buildings keep this far from a pavement's outer edge.
  static constexpr float kSetback = 1.0f;

  CityBlocks(const CityMap& map, const CityTerrain& terrain) : map_(map), terrain_(terrain) {}

  // The same seed gives the same buildings.
  std::vector<CityBuilding> Plan(uint64_t seed) const;
  // Walls (with box colliders) on the "Building" layer and their roofs under `parent`.
  void Build(const std::vector<CityBuilding>& buildings, Transform* parent, bool night) const;
  // Whether a footprint keeps `margin` metres clear of every road's asphalt and pavements and
  // every junction plate.
  bool ClearOfStreets(float minX, float maxX, float minZ, float maxZ, float margin) const;
  // The x (or z) of the street grid: coordinates at least two junctions share.
  std::vector<float> GridLines(bool x) const;

 private:
  const CityMap& map_;
  const CityTerrain& terrain_;
};

}  // namespace wh
