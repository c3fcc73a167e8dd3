// A wheel on a body: each physics step it casts a ray down its suspension (skipping the body's
// own colliders) and pushes the body at the contact, along the ground's normal, with a
// spring-damper force. Its tyre
// friction follows two friction curves scaled by stiffness; with stiffness 0 it gives no tyre
// force, which is how a vehicle controller with its own tyre model uses it.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace wh {

class WheelCollider : public Collider {
 public:
  // Suspension and tyre settings; read each step.
  Vector3 center;  // the wheel centre at full compression, in the object's local space
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  // The suspension force is F = sprungMass·g + spring·(x − targetPosition·suspensionDistance)
  // + damper·(dx/dt) for a compression x from full extension, never below 0; so the wheel
  // rests at targetPosition when it carries exactly its sprung mass.
  JointSpring suspensionSpring;
  // Where forces act, measured up the suspension from the contact point.
  float forceAppPointDistance = 0.0f;
  float mass = 20.0f;
  float wheelDampingRate = 0.25f;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  // N·m. Any non-zero value keeps the body awake; 0 lets a held wheel go to sleep.
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  // Degrees about the wheel's up axis.
  float steerAngle = 0.0f;

  // The share of the body's mass resting on this wheel, from the positions of the body's
  // wheels and its centre of mass; 0 for a wheel not on a body. Known from the moment the wheel
  // is built onto its body, before it joins the world or takes a step, so that a vehicle can
  // set its springs up at enable.
  float sprungMass() const;
  bool isGrounded() const { return grounded_; }
  // Revolutions per minute.
  float rpm() const { return rpm_; }
  // The contact of the last step; false (and `hit` untouched) in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation (spin and steer) after the last step.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // Tyre friction is integrated in sub-steps: `stepsBelowThreshold` below `speedThreshold`
  // (m/s), `stepsAboveThreshold` above it.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                int stepsAboveThreshold);
  float substepSpeedThreshold() const { return substepSpeedThreshold_; }
  int substepsBelowThreshold() const { return substepsBelow_; }
  int substepsAboveThreshold() const { return substepsAbove_; }

  Vector3 LocalCenter() const override { return center; }
  std::unique_ptr<Component> Clone() const override;

 private:
  friend class PhysicsWorld;
  float SprungMassBeforeRegistration() const;
  WheelHit hit_;
  bool grounded_ = false;
  float compression_ = 0.0f;  // metres from full extension
  float sprungMass_ = 0.0f;
  float rpm_ = 0.0f;
  float angularVelocity_ = 0.0f;  // rad/s
  float rotationAngle_ = 0.0f;    // degrees of spin
  float substepSpeedThreshold_ = 5.0f;
  int substepsBelow_ = 5;
  int substepsAbove_ = 5;
};

}  // namespace wh
