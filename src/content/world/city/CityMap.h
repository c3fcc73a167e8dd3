// The city's map data as read from content/maps/<name>.json: the road network traffic drives
// (its "junctions", "roads" and "signals"), the shapes its road meshes are built from, and the
// "city" section (hills, lots, stops, free-drive starts, routes, bounds). Unsound items are
// reported naming the map and the item, and left out; the rest loads.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class RoadNetwork;

// A road as drawn: its centre line on the flat map (y 0), one lane's width and how many lanes
// run each way (or in its only direction when one-way).
struct CityRoadShape {
  std::string name;
  std::vector<Vector3> centre;
  float laneWidth = 3.5f;
  int lanes = 1;
  bool oneway = false;
  int from = -1;
  int to = -1;

  // Half the width of the asphalt.
  float HalfWidth() const {
    return 0.5f * laneWidth * static_cast<float>(oneway ? lanes : 2 * lanes);
  }
};

struct CityHill {
  std::string name;
  float x = 0.0f, z = 0.0f, radius = 100.0f, height = 10.0f;
};

enum class CityLotUse { Park, CarPark };

// A block given over to something other than buildings.
struct CityLot {
  std::string name;
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  CityLotUse use = CityLotUse::Park;

  bool Contains(float x, float z) const { return x > minX && x < maxX && z > minZ && z < maxZ; }
};

// A named point of the map that must lie on a road (a stop, a start); `road` narrows the
// search to one road when set.
struct CityPlace {
  std::string name;
  std::string road;
  float x = 0.0f, z = 0.0f;
};

struct CityMap {
  std::string name;
  std::shared_ptr<RoadNetwork> roads;
  std::vector<CityRoadShape> shapes;
  std::vector<CityHill> hills;
  std::vector<CityLot> lots;
  std::vector<CityPlace> stops;
  std::vector<CityPlace> starts;
  std::vector<std::vector<std::string>> routes;
  float minX = -500.0f, maxX = 500.0f, minZ = -500.0f, maxZ = 500.0f;
  int trafficDensity = 30;
  std::vector<std::string> problems;

  // The shape of the road called `road`, or null.
  const CityRoadShape* Shape(const std::string& road) const;

  static CityMap Parse(const nlohmann::json& data, const std::string& mapName);
  // content/maps/<name>.json; a missing or broken file gives an empty map and a problem.
  static CityMap LoadContent(const std::string& name);
};

}  // namespace wh
