// One parking level as objects: the level's root ("Level N") holding the bus's start pose
// ("PlayerVehicleLevelStartPos", half a metre up so the bus settles onto its wheels), the intro
// camera's pose ("CamPosOnStart"), the bay ("ParkingSpot": a trigger box the bay's size on the
// layer queries ignore, with its painted lines) and the level's obstacles ("Obstacles").
#pragma once

#include "content/world/parking/ParkingLevelLayout.h"
#include "platform/core/Prefab.h"

namespace wh {

class GameObject;
class Transform;

class ParkingLevelObjects {
 public:
  static constexpr const char* kStartPose = "PlayerVehicleLevelStartPos";
  static constexpr const char* kCameraPose = "CamPosOnStart";
  static constexpr const char* kSpot = "ParkingSpot";
  static constexpr const char* kObstacles = "Obstacles";
  static constexpr float kSpotHeight = 4.0f;

  static GameObject* Build(Transform* parent, const ParkingLevelLayout& level);
  // A template that builds the level where it is created.
  static Prefab Template(const ParkingLevelLayout& level);
};

}  // namespace wh
