// The bus's driver: a seated figure in the driver's seat whose hands hold the steering wheel
// at ten to two, turning with it up to a twelfth of a turn either way and sliding along the rim
// beyond (no arm reaches round the far side of the wheel), and whose feet rest on the pedals.
// BusDriver moves the hand targets with the wheel; the figure's DriverIK sets the goals. Built
// on every bus; the cab view hides it from the driver's own eye.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"

namespace wh {

class DriverIK;
struct BusShape;

class BusDriver : public Behaviour {
 public:
  // Where the hands grip the rim, in the wheel's frame (the rim lies in its x-z plane).
  static constexpr float kRimRadius = 0.24f;
  static Vector3 Grip(int side);
  static constexpr float kMaxHandTurn = 30.0f;

  Transform* steeringWheel = nullptr;

  void Start() override;
  // Runs before the figure's DriverIK in the same pass (it is added first), so the goals take
  // the targets where the wheel stands in this frame.
  void OnAnimatorIK(int layerIndex) override;

 private:
  void PlaceHand(Transform* target, int side, const Quaternion& hold) const;
  Quaternion wheelRest_ = Quaternion::Identity();
  DriverIK* ik_ = nullptr;
  Transform* shoulders_[2] = {nullptr, nullptr};  // left, right
};

// Seats a driver under `interior` (named "Driver") with its hand and foot targets and the two
// pedals, and returns it.
GameObject* BuildBusDriver(Transform* interior, const BusShape& b);

}  // namespace wh
