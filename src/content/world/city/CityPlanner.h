// Turns the map's named places into the world's layout: stops beside the kerb, free-drive
// starts on the lanes, routes with their start poses, and cash pickups on the road surface.
// A place off every road or inside a building is reported (naming the map and the item) and
// left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/world/WorldLayout.h"

namespace wh {

class CityTerrain;
struct CityBuilding;
struct CityMap;
struct CityPlace;

class CityPlanner {
 public:
  CityPlanner(const CityMap& map, const CityTerrain& terrain,
              const std::vector<CityBuilding>& buildings, std::vector<std::string>& problems)
      : map_(map), terrain_(terrain), buildings_(buildings), problems_(problems) {}

  std::vector<WorldStop> Stops() const;
  std::vector<WorldPose> Starts() const;
  // Routes whose stops all exist; each starts on the first stop's lane some way before it.
  std::vector<WorldLevelRoute> Levels(const std::vector<WorldStop>& stops) const;
  // `count` spots on road lanes, none near a stop or another spot; the same seed gives the
  // same spots.
  std::vector<Vector3> Pickups(uint64_t seed, int count, const std::vector<WorldStop>& stops) const;

 private:
  struct Snap {
    int lane = -1;
    float s = 0.0f;
  };
  // The lane point nearest a place (on its road when it names one), or lane -1 with a problem.
  Snap SnapToLane(const CityPlace& place, const char* kind) const;
  WorldPose PoseOn(int lane, float s) const;

  const CityMap& map_;
  const CityTerrain& terrain_;
  const std::vector<CityBuilding>& buildings_;
  std::vector<std::string>& problems_;
};

}  // namespace wh
