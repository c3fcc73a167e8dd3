// The things a parking level and its grounds place: knockable cones and barriers (trigger mesh
// colliders tagged "Destructable" on the "Prop" layer, knocked loose by the bus's collision
// checks, whose loose copy then meets the bus), firm bollards, parked buses and cars (solid, on
// the "Obstacle" layer), and the painted lines of a bay.
#pragma once

#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

class CityMeshKit;
class GameObject;
class Transform;

class ParkingProps {
 public:
  static GameObject* Place(Transform* parent, const ParkingObstacle& obstacle);
  // The white lines round `bay`: both long sides and the far end, open where the bus enters
  // (the near end, against `yaw`), a little above the asphalt so they never flicker with it.
  static void PaintBay(CityMeshKit& kit, const ParkingSpotLayout& bay, bool closed = false);
  // Height of painted lines above the ground plate.
  static constexpr float kPaintLift = 0.012f;
};

}  // namespace wh
