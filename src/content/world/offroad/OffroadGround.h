// The off-road map's ground: rolling hills from the seed, ridges rising along the border, a
// valley and channel for the river, and every track laid into it (flattened across, its rise
// along limited to the map's steepest grade). Besides the heights it keeps the height where
// wheels roll on the tracks (over the river that is the bridges' deck) and, per sample, how
// far the nearest track and the river are, which the builders use to keep things off them.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/TerrainHeights.h"

namespace wh {

struct OffroadMap;
class RoadNetwork;

class OffroadGround {
 public:
  static OffroadGround Build(const OffroadMap& map, const RoadNetwork& network);

  const std::shared_ptr<TerrainHeights>& Heights() const { return heights_; }
  // World position of sample (0, 0).
  const Vector3& Origin() const { return origin_; }

  // World x and z in, world heights out.
  float HeightAt(float x, float z) const;
  // The driving surface: the ground, but the deck's height where a track bridges the river.
  float SurfaceAt(float x, float z) const;
  Vector3 NormalAt(float x, float z) const;
  // Metres from the nearest track's centre line (or junction's edge); large far from any.
  float TrackDistanceAt(float x, float z) const;
  // Metres from the river's centre line; large without a river.
  float RiverDistanceAt(float x, float z) const;

 private:
  // A per-sample field read between samples.
  float Sample(const std::vector<float>& field, float x, float z) const;

  std::shared_ptr<TerrainHeights> heights_;
  TerrainHeights surface_;
  std::vector<float> trackDistance_;
  std::vector<float> riverDistance_;
  Vector3 origin_;
};

}  // namespace wh
