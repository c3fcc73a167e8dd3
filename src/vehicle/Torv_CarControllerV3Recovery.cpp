// Keeping the bus in the world: the check after each physics step, the last pose on its wheels,
// and the resets, which place the bus at an absolute pose.
#include <fmt/format.h>

#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

constexpr float kResetLift = 1.6f;
// A bus put back after leaving the world lands from a little above its last place.
constexpr float kRecoveryLift = 0.3f;
// Airborne this far below where it last stood, the bus has fallen away from the ground.
constexpr float kFallenAwayDrop = 3.0f;

}  // namespace

bool Torv_CarControllerV3::ContainBody() {
  const VehicleSafetyNet::Pose pose{m_rigidbody->position(), m_rigidbody->rotation()};
  m_stepPose = pose;
  m_stepVelocity = m_rigidbody->velocity();
  const auto verdict =
      VehicleSafetyNet::Judge(pose, m_stepVelocity, m_rigidbody->angularVelocity(), worldLimits);
  if (verdict == VehicleSafetyNet::Verdict::Good) return false;
  const VehicleSafetyNet::Pose& back = m_safetyNet.LastGood();
  int unlogged = 0;
  if (m_safetyNet.ShouldLog(Time::SinceStart(), unlogged)) {
    Log::Warning(
        "{}: the bus is {} at ({:.1f}, {:.1f}, {:.1f}); it is put back where it last "
        "stood on its wheels, at ({:.1f}, {:.1f}, {:.1f}){}",
        gameObject->name, VehicleSafetyNet::Describe(verdict), pose.position.x, pose.position.y,
        pose.position.z, back.position.x, back.position.y, back.position.z,
        unlogged > 0 ? fmt::format(" ({} more times in the last second)", unlogged) : "");
  }
  PlaceAtRest({back.position + Vector3::Up() * kRecoveryLift,
               VehicleSafetyNet::UprightAtHeading(back.rotation)});
  return true;
}

// Runs at the end of a step ContainBody let through, so the step's pose is a good one.
void Torv_CarControllerV3::RememberGoodPose(int standingWheels) {
  const bool onItsWheels = standingWheels * 2 >= static_cast<int>(m_wheelData.size()) &&
                           (m_stepPose.rotation * Vector3::Up()).y > 0.7f;
  m_airborne = standingWheels == 0;
  if (onItsWheels) m_safetyNet.Remember(m_stepPose);
}

void Torv_CarControllerV3::PlaceAtRest(const VehicleSafetyNet::Pose& pose) {
  m_rigidbody->SetPosition(pose.position);
  m_rigidbody->SetRotation(pose.rotation);
  m_rigidbody->SetVelocity(Vector3::Zero());
  m_rigidbody->SetAngularVelocity(Vector3::Zero());
  m_rigidbody->WakeUp();
  m_speed = 0.0f;
  m_speedAngle = 0.0f;
  for (WheelData& wd : m_wheelData) {
    wd.angularVelocity = 0.0f;
    wd.tireSlip = Vector2::Zero();
    wd.tireForce = Vector2::Zero();
    wd.dragForce = Vector2::Zero();
    wd.localVelocity = Vector2::Zero();
  }
}

void Torv_CarControllerV3::ResetVehicle() {
  PlaceUpright(kResetLift);
}

void Torv_CarControllerV3::PlaceUpright(float lift) {
  if (!m_rigidbody) return;
  VehicleSafetyNet::Pose place{m_rigidbody->position(), m_rigidbody->rotation()};
  const VehicleSafetyNet::Pose& lastGood = m_safetyNet.LastGood();
  const bool inWorld =
      VehicleSafetyNet::Judge(place, m_rigidbody->velocity(), m_rigidbody->angularVelocity(),
                              worldLimits) == VehicleSafetyNet::Verdict::Good;
  // Falling clear of the ground, a reset where the bus is would leave it falling.
  const bool fallenAway = m_airborne && place.position.y < lastGood.position.y - kFallenAwayDrop;
  if (!inWorld || fallenAway) place = lastGood;
  PlaceAtRest(
      {place.position + Vector3::Up() * lift, VehicleSafetyNet::UprightAtHeading(place.rotation)});
}

// Both casts look past every collider moving with the bus's body, and past trigger volumes
// (stops, pickups), which are no obstacle to a view.

}  // namespace wh
