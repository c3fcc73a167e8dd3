// The parking grounds and their levels as plain data, read from content/maps/parking.json: the
// lot's bounds, the open practice area where levels are laid out, the seed of the scenery, and
// per parking mode its levels (bus start pose, the intro camera's overview pose, the bay to park
// in, the level's own obstacles and the waypoints of a way the bus can take).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/world/WorldLayout.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "state/UiModeSelection.h"

namespace wh {

// Knockable props (cones, barriers) fall over when the bus clips them; the rest stand firm.
enum class ParkingObstacleKind { Cone, Barrier, Bollard, ParkedBus, ParkedCar };

struct ParkingObstacle {
  ParkingObstacleKind kind = ParkingObstacleKind::Cone;
  Vector3 position;  // on the ground
  float yaw = 0.0f;  // a barrier spans its local x, a parked vehicle points along its local z
  // Which bus (an index into kParkedBusModels) or car kind a parked vehicle is.
  int variant = 0;
};

// The bus models that stand parked, by variant; their lengths differ (12, 13.5 and 9.5 m).
inline constexpr const char* kParkedBusModels[] = {"CityBus", "Coach", "MidiBus"};
inline constexpr int kParkedBusModelCount = 3;

// The bay the bus parks in: centred on `centre` (on the ground), its long side along `yaw`.
struct ParkingSpotLayout {
  Vector3 centre;
  float yaw = 0.0f;
  float width = 4.0f;
  float length = 14.0f;
};

// Where the intro's camera starts: at `position`, looking at `lookAt`.
struct ParkingCameraPose {
  Vector3 position;
  Vector3 lookAt;
};

struct ParkingLevelLayout {
  UiModeSelection::Modes mode = UiModeSelection::Modes::BusParking;
  int index = 0;  // 0-based within its mode, as LevelNo counts
  std::string name;
  WorldPose start;
  ParkingCameraPose overview;
  ParkingSpotLayout spot;
  std::vector<ParkingObstacle> obstacles;
  // A way from the start to the spot that a 12 m bus fits along (start and spot centre
  // included); tests sweep the bus along it, and a bot may drive it.
  std::vector<Vector2> waypoints;
  // Whether the way ends reversing into the bay (tail in), and from which waypoint the bus
  // backs up (an index into `waypoints`; the one before the spot unless the file says).
  bool reverseIn = false;
  int reverseFrom = -1;
};

struct ParkingRect {
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
};

struct ParkingMap {
  std::string mapName;
  uint64_t seed = 1;
  // Inside of the edge walls.
  ParkingRect lot;
  // The open asphalt the levels use; scenery keeps out of it.
  ParkingRect practice;
  std::vector<ParkingLevelLayout> busParking;
  std::vector<ParkingLevelLayout> steeringOnlyParking;

  // The levels of a parking mode; empty for any other mode.
  const std::vector<ParkingLevelLayout>& Levels(UiModeSelection::Modes mode) const;
  // The level `levelNo` of `mode`, or null when there is none.
  const ParkingLevelLayout* Level(UiModeSelection::Modes mode, int levelNo) const;
};

}  // namespace wh
