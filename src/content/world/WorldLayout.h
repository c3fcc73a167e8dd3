// What a world builder (the city, the off-road map) hands the environment scene: its root, the
// road network that traffic drives and the minimap draws, where a bus may start, where cash lies,
// the bus stops and pick-and-drop routes, and the walkways people walk. The environment scene
// turns this into its start-up objects; the builder owns only the world itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class GameObject;
class RoadNetwork;
class Transform;

// A pose on the ground: position (y at the road surface) and heading in degrees about +y
// (0 faces +z).
struct WorldPose {
  Vector3 position;
  float yaw = 0.0f;
};

// A stop slot beside a road: where a bus stands to serve it, heading along the road, and the
// platform (kerb side) where passengers wait.
struct WorldStop {
  std::string name;
  WorldPose bus;
  Vector3 platform;
};

// One pick-and-drop route: where the bus starts and the stops it serves in order (indices into
// WorldLayout::stops), and the world's objects hidden while it is played (say, cones that would
// close its streets in another level).
struct WorldLevelRoute {
  WorldPose start;
  std::vector<int> stops;
  std::vector<GameObject*> hiddenObjects;
};

// A zebra crossing as walkers use it: the points on the pavements' walking lines at both ends.
struct WorldCrossing {
  Vector3 a, b;
};

struct WorldOptions {
  bool night = false;
  bool rainy = false;
  uint64_t seed = 1;
};

struct WorldLayout {
  GameObject* root = nullptr;
  // The map's name as its content file is called ("city" for content/maps/city.json).
  std::string mapName;
  std::shared_ptr<RoadNetwork> roads;
  // Where free drive may start; a world without any refuses free drive.
  std::vector<WorldPose> freeDriveStarts;
  // Cash pickups, on the road surface.
  std::vector<Vector3> pickupSpots;
  std::vector<WorldStop> stops;
  std::vector<WorldLevelRoute> levels;
  // The two road-surface sets a dry or rainy day switches between; null where the world has none.
  GameObject* rainyRoads = nullptr;
  GameObject* dryRoads = nullptr;
  // Polylines along pavements and paths, on the ground, for walkers.
  std::vector<std::vector<Vector3>> walkways;
  // Zebra crossings between two walkways.
  std::vector<WorldCrossing> crossings;
  // How many traffic cars the world keeps around the bus.
  int trafficDensity = 30;
  // The drivable area inside the world's edge.
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
};

// Builds a world under `parent` for the time of day and weather; problems in its data are logged
// naming the map and the item, and the item is left out.
using WorldBuilder = WorldLayout (*)(Transform* parent, const WorldOptions& options);

}  // namespace wh
