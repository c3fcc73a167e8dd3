// A seated driver with both hands on the wheel and both feet on the pedals.
#include "content/vehicles/BusDriver.h"

#include <algorithm>
#include <cmath>

#include "ambient/DriverIK.h"
#include "content/people/FigureIK.h"
#include "content/people/HumanFigure.h"
#include "content/vehicles/BusPart.h"
#include "content/vehicles/BusShape.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshBuilder.h"

namespace wh {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

// The pedals stand just behind the dashboard, under the two feet: the brake on the left, the
// accelerator on the right; their plates lean back towards the driver.
constexpr float kPedalAhead = 0.58f;  // metres ahead of the seat's centre
constexpr float kPedalSide = 0.12f;
constexpr float kPedalLean = -25.0f;

Transform* Pedal(const char* name, Transform* pedals, float x, const Vector3& plate) {
  static const auto metal = std::make_shared<Material>(Color(0.2f, 0.2f, 0.22f), "Pedal");
  GameObject* pedal = BusPart(name, pedals, MeshBuilder::Box(plate), metal, {x, 0.0f, 0.0f});
  pedal->transform->SetLocalEulerAngles({kPedalLean, 0.0f, 0.0f});
  // The foot's target: the ankle just above the plate, the sole along it.
  return BusNode(std::string(name) + " Foot", pedal->transform, {0.0f, 0.08f, -0.02f});
}

}  // namespace

Vector3 BusDriver::Grip(int side) {
  // Ten to two: 30 degrees above the rim's middle, on the side away from the driver.
  const float a = 30.0f * kDegToRad;
  return {(side < 0 ? -1.0f : 1.0f) * kRimRadius * std::cos(a), 0.0f, kRimRadius * std::sin(a)};
}

void BusDriver::Start() {
  if (auto* animator = GetComponent<Animator>()) animator->Play("Sit");
  if (steeringWheel) wheelRest_ = steeringWheel->LocalRotation();
  ik_ = GetComponent<DriverIK>();
  shoulders_[0] = transform->Find("Hips/Spine/Chest/LeftUpperArm");
  shoulders_[1] = transform->Find("Hips/Spine/Chest/RightUpperArm");
}

void BusDriver::OnAnimatorIK(int) {
  if (!ik_ || !steeringWheel) return;
  // The wheel's turn from rest about its column, as far as the hands go with it.
  const Vector3 side =
      Quaternion::Inverse(wheelRest_) * steeringWheel->LocalRotation() * Vector3::Right();
  const float turn = std::atan2(-side.z, side.x) / kDegToRad;
  const float held = std::clamp(turn, -kMaxHandTurn, kMaxHandTurn);
  const Quaternion hold = wheelRest_ * Quaternion::AngleAxis(held, Vector3::Up());
  PlaceHand(ik_->_leftHandIk, -1, hold);
  PlaceHand(ik_->_rightHandIk, 1, hold);
}

void BusDriver::PlaceHand(Transform* target, int side, const Quaternion& hold) const {
  if (!target) return;
  Transform* column = steeringWheel->Parent();
  const Vector3 local = steeringWheel->LocalPosition() + hold * Grip(side);
  const Vector3 grip = column ? column->TransformPoint(local) : local;
  // The hand carries on the line of the arm from the shoulder, its back to the front.
  const Transform* shoulder = shoulders_[side < 0 ? 0 : 1];
  const Vector3 along = shoulder ? (grip - shoulder->Position()).Normalized() : -transform->Up();
  const Vector3 up = -along;
  Vector3 forward = transform->Forward() - up * Vector3::Dot(transform->Forward(), up);
  if (forward.SqrMagnitude() < 1e-6f) forward = transform->Up();
  target->SetPositionAndRotation(grip, Quaternion::LookRotation(forward.Normalized(), up));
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
  // The cab view solves the figure once a frame, after the effects have turned the wheel.
  driver->AddComponent<FigureIK>()->SetEnabled(false);
  auto* hands = driver->AddComponent<BusDriver>();
  hands->steeringWheel = interior->Find("Cab/SteeringWheel");

  auto* ik = driver->AddComponent<DriverIK>();
  ik->_animator = driver->GetComponent<Animator>();
  Transform* targets = BusNode("DriverTargets", interior, Vector3::Zero());
  ik->_leftHandIk = BusNode("LeftHand", targets, Vector3::Zero());
  ik->_rightHandIk = BusNode("RightHand", targets, Vector3::Zero());
  Transform* pedals =
      BusNode("Pedals", interior, {b.driverX, b.floorY + 0.1f, b.driverZ + kPedalAhead});
  ik->_leftFootIk = Pedal("Brake", pedals, -kPedalSide, {0.14f, 0.025f, 0.16f});
  ik->_rightFootIk = Pedal("Accelerator", pedals, kPedalSide, {0.08f, 0.025f, 0.2f});
  return driver;
}

}  // namespace wh
