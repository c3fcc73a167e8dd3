// A seated driver with both hands on the wheel.
#include "content/vehicles/BusDriver.h"

#include <algorithm>
#include <cmath>

#include "content/people/FigureIK.h"
#include "content/people/HumanFigure.h"
#include "content/vehicles/BusShape.h"
#include "platform/anim/Animator.h"

namespace wh {

Vector3 BusDriver::Grip(int side) {
  // Ten to two: 30 degrees above the rim's middle, on the side away from the driver.
  const float a = 30.0f * 3.14159265f / 180.0f;
  return {(side < 0 ? -1.0f : 1.0f) * kRimRadius * std::cos(a), 0.0f, kRimRadius * std::sin(a)};
}

void BusDriver::Start() {
  if (auto* animator = GetComponent<Animator>()) animator->Play("Sit");
  if (steeringWheel) wheelRest_ = steeringWheel->LocalRotation();
}

void BusDriver::OnAnimatorIK(int) {
  auto* ik = GetComponent<FigureIK>();
  if (!ik || !steeringWheel) return;
  // The wheel's turn from rest about its column, as far as the hands go with it.
  const Vector3 side =
      Quaternion::Inverse(wheelRest_) * steeringWheel->LocalRotation() * Vector3::Right();
  const float turn = std::atan2(-side.z, side.x) * 180.0f / 3.14159265f;
  const float held = std::clamp(turn, -kMaxHandTurn, kMaxHandTurn);
  const Quaternion hold = wheelRest_ * Quaternion::AngleAxis(held, Vector3::Up());
  Transform* column = steeringWheel->Parent();
  const FigureIK::Goal hands[] = {FigureIK::LeftHand, FigureIK::RightHand};
  for (int i = 0; i < 2; ++i) {
    const Vector3 local = steeringWheel->LocalPosition() + hold * Grip(i == 0 ? -1 : 1);
    ik->SetIKPosition(hands[i], column ? column->TransformPoint(local) : local);
    ik->SetIKPositionWeight(hands[i], 1.0f);
  }
}

GameObject* BuildBusDriver(Transform* interior, const BusShape& b) {
  FigureLook look;
  look.height = 1.06f;
  look.girth = 1.1f;
  look.top = Color{0.22f, 0.3f, 0.48f};  // the company's shirt
  look.legs = Color{0.15f, 0.16f, 0.2f};
  GameObject* driver = BuildHumanFigure(look, interior, "Driver");
  // Seated hips sit half a metre above the figure's origin: on the cushion (0.62 m above the
  // floor), a little forward on the seat to reach the wheel.
  const float hipsAboveOrigin = 0.5f * look.height;
  driver->transform->SetLocalPosition(
      {b.driverX, b.floorY + 0.62f + 0.09f - hipsAboveOrigin, b.driverZ + 0.26f});
  driver->AddComponent<FigureIK>();
  auto* hands = driver->AddComponent<BusDriver>();
  hands->steeringWheel = interior->Find("Cab/SteeringWheel");
  return driver;
}

}  // namespace wh
