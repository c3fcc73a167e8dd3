// What stands around the practice area of the parking grounds, planned from the map's seed: the
// depot's bus bays (some holding parked buses), the staff car park, bollards and lamp posts along
// the practice area's edge, cones stacked by the depot. Plain data, so it can be checked against
// the levels without building anything.
#pragma once

#include <cstdint>
#include <vector>

#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

struct ParkingSceneryPlan {
  std::vector<ParkingObstacle> obstacles;
  // Painted bays (lines round each), empty or not.
  std::vector<ParkingSpotLayout> bays;
  // Lamp posts glow at night; the tall floodlight masts round the practice area light it.
  std::vector<Vector3> lamps;
  std::vector<Vector3> masts;
  // Buildings on the ground: the depot shed and the office.
  std::vector<ParkingRect> buildings;
};

class ParkingScenery {
 public:
  static ParkingSceneryPlan Plan(const ParkingMap& map, uint64_t seed);
};

}  // namespace wh
