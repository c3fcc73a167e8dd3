// A parking level as data (where the bus starts, the overview point of the introductory camera
// move, the spot and the obstacles) and the level template built from it: a `ParkingLevel`
// with its start and camera nodes, a `ParkingSpot` with sign and markings, and solid obstacles.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/Vector3.h"

namespace wh {

struct ParkingPose {
  Vector3 position;
  float yaw = 0.0f;
  float pitch = 0.0f;
};

struct ParkingObstacle {
  enum class Kind { Cone, Barrier, Bollard, ParkedBus, ParkedCar, Wall };
  Kind kind = Kind::Cone;
  Vector3 position;
  float yaw = 0.0f;
  // Walls only: their length (m).
  float length = 0.0f;
};

struct ParkingLevelPlan {
  std::string name;
  ParkingPose start;
  ParkingPose overview;
  ParkingPose spot;
  std::vector<ParkingObstacle> obstacles;
};

// The spot's trigger volume and painted bay (m): room for a 13.5 m coach with a margin.
inline constexpr float kSpotVolumeWidth = 4.6f;
inline constexpr float kSpotVolumeLength = 16.0f;

Prefab ParkingLevelPrefab(const ParkingLevelPlan& plan);

// A small lot of two levels for tests: a straight drive into an open bay, and a reverse into a
// bay between cones.
std::vector<ParkingLevelPlan> FixtureParkingLevels();

}  // namespace wh
