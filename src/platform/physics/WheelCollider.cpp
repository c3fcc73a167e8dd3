// Wheel collider reads; the world runs its suspension each step.
#include "platform/physics/WheelCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_ || !IsActiveAndEnabled()) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Vector3 up = transform->Up();
  const float extension = std::max(0.0f, suspensionDistance) - (grounded_ ? compression_ : 0.0f);
  position = transform->TransformPoint(center) - up * extension;
  rotation = transform->Rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(rotationAngle_, Vector3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
  substepSpeedThreshold_ = speedThreshold;
  substepsBelow_ = std::max(1, stepsBelowThreshold);
  substepsAbove_ = std::max(1, stepsAboveThreshold);
}

std::unique_ptr<Component> WheelCollider::Clone() const {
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
