// The bus's driver: a seated figure in the driver's seat whose hands hold the steering wheel
// at ten to two, turning with it up to a twelfth of a turn either way and sliding along the rim
// beyond (no arm reaches round the far side of the wheel). Built on every bus; the cab view
// hides it from the driver's own eye.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"

namespace wh {

struct BusShape;

class BusDriver : public Behaviour {
 public:
  // Where the hands grip the rim, in the wheel's frame (the rim lies in its x-z plane).
  static constexpr float kRimRadius = 0.24f;
  static Vector3 Grip(int side);
  static constexpr float kMaxHandTurn = 30.0f;

  Transform* steeringWheel = nullptr;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  Quaternion wheelRest_ = Quaternion::Identity();
};

// Seats a driver under `interior` (named "Driver") and returns it.
GameObject* BuildBusDriver(Transform* interior, const BusShape& b);

}  // namespace wh
