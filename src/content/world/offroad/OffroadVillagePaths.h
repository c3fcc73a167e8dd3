// The walks in the off-road map's villages: a path along the front of each building, where
// the villagers stroll, kept off the tracks, the river and the other buildings.
#pragma once

#include <vector>

#include "content/world/offroad/OffroadVillages.h"
#include "platform/core/Vector3.h"

namespace wh {

class OffroadGround;
struct OffroadMap;

class OffroadVillagePaths {
 public:
  // Adds one walkway (on the ground) per building front that has room for one.
  static void Add(const OffroadMap& map, const OffroadGround& ground,
                  const std::vector<BuildingFootprint>& buildings,
                  std::vector<std::vector<Vector3>>& walkways);
};

}  // namespace wh
