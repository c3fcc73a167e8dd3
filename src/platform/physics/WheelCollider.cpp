// Wheel collider reads; the world runs its suspension each step.
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SprungMassShares.h"

namespace wh {

float WheelCollider::sprungMass() const {
  const physics_detail::ColliderState& s = State();
  if (s.registered) {
    // The shares are refreshed before sprungMass_ is read; a registered wheel with no home carries
    // nothing and reads 0.
    if (s.home) s.world->RefreshSprungMasses(s.home);
    return s.home ? sprungMass_ : 0.0f;
  }
  if (!IsEnabled() || !gameObject->ActiveInHierarchy()) return 0.0f;
  return SprungMassBeforeRegistration();
}

// Not in the world yet (its body's other components are still waking): share the mass among the
// enabled wheels that the body will hold, placed as they are now.
float WheelCollider::SprungMassBeforeRegistration() const {
  Rigidbody* body = GetComponentInParent<Rigidbody>();
  if (!body) return 0.0f;
  std::vector<WheelCollider*> found;
  body->gameObject->GetComponentsInChildren<WheelCollider>(found, false);
  // A wheel under another Rigidbody nested below this one belongs to that body, so it must not
  // take a share here.
  std::erase_if(found, [body](const WheelCollider* w) {
    return !w->IsEnabled() || w->GetComponentInParent<Rigidbody>() != body;
  });
  const auto self = std::find(found.begin(), found.end(), this);
  if (self == found.end()) return 0.0f;
  // Offsets from the body's position are turned into its own axes, so the shares do not depend on
  // where the body stands or which way it faces.
  const Quaternion toBody = Quaternion::Inverse(body->transform->Rotation());
  std::vector<Vector3> positions;
  for (const WheelCollider* w : found) {
    positions.push_back(toBody *
                        (w->transform->TransformPoint(w->center) - body->transform->Position()));
  }
  std::vector<float> shares(found.size(), 0.0f);
  // For 1200 kg with two wheels 1 m ahead of the centre of mass and two 2 m behind it, placed
  // evenly left and right, the front wheels get 400 each and the rear ones 200 each.
  SprungMassShares(body->mass(), body->centerOfMass(), positions.data(), positions.size(),
                   shares.data());
  // positions and shares keep the order of found, so this wheel's index there picks its own share.
  return shares[static_cast<size_t>(self - found.begin())];
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // On false, hit is left as the caller passed it.
  if (!grounded_ || !IsActiveAndEnabled()) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Vector3 up = transform->Up();
  // How far the wheel hangs below its centre point: a suspension distance of 0.3 compressed by 0.1
  // leaves 0.2, while a wheel off the ground hangs the full 0.3.
  const float extension = std::max(0.0f, suspensionDistance) - (grounded_ ? compression_ : 0.0f);
  position = transform->TransformPoint(center) - up * extension;
  // The order matters: steering turns the axle first and the wheel then rolls about the steered
  // axle. Swapped, the steering axis would tumble with the roll.
  rotation = transform->Rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(rotationAngle_, Vector3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
  substepSpeedThreshold_ = speedThreshold;
  // At least one substep is kept on either side of the threshold, so zero or negative counts
  // become 1.
  substepsBelow_ = std::max(1, stepsBelowThreshold);
  substepsAbove_ = std::max(1, stepsAboveThreshold);
}

std::unique_ptr<Component> WheelCollider::Clone() const {
  // Settings and driver inputs are copied; ground contact, compression and roll angle are not, so
  // the copy starts with its own.
  auto copy = std::make_unique<WheelCollider>();
  copy->center = center;
  copy->radius = radius;
  copy->suspensionDistance = suspensionDistance;
  copy->suspensionSpring = suspensionSpring;
  copy->forceAppPointDistance = forceAppPointDistance;
  copy->mass = mass;
  copy->wheelDampingRate = wheelDampingRate;
  copy->forwardFriction = forwardFriction;
  copy->sidewaysFriction = sidewaysFriction;
  copy->motorTorque = motorTorque;
  copy->brakeTorque = brakeTorque;
  copy->steerAngle = steerAngle;
  copy->ConfigureVehicleSubsteps(substepSpeedThreshold_, substepsBelow_, substepsAbove_);
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
