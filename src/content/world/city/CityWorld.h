// The city: a town of blocks, parks and car parks around a street grid with an avenue, a
// roundabout, bends and a hill, built from content/maps/city.json for a time of day, weather
// and seed. The same seed builds the same town.
#pragma once

#include <string>
#include <vector>

#include "content/world/WorldLayout.h"
#include "content/world/city/CityBlocks.h"
#include "content/world/city/CityMap.h"

namespace wh {

class Transform;

// What a build found, for tests and tools: the buildings it placed and the problems it logged.
struct CityBuildReport {
  std::vector<CityBuilding> buildings;
  std::vector<std::string> problems;
};

WorldLayout BuildCityWorld(Transform* parent, const WorldOptions& options);
// The same from map data already read (a test's fixture, say).
WorldLayout BuildCityWorld(Transform* parent, const WorldOptions& options, CityMap map,
                           CityBuildReport* report = nullptr);

}  // namespace wh
