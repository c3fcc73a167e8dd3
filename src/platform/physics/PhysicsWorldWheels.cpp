// PhysicsWorld: wheel colliders, their share of the body's mass and their suspension and tyre
// forces each step.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SprungMassShares.h"
#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

namespace {
constexpr size_t kMaxSprungWheels = 64;
}  // namespace

// ---------------------------------------------------------------- wheels

// The wheels' shares of the body's mass, solved again when the mass, the centre of mass or a
// wheel's place on the body changed.
void PhysicsWorld::Impl::UpdateSprungMasses(Rigidbody* body) {
  BodyState& s = body->State();
  const Vector3 com = body->centerOfMass();
  const size_t n = s.wheels.size();
  bool same = s.sprungBodyMass == body->mass() && s.sprungCenterOfMass == com &&
              s.sprungWheelPositions.size() == n;
  for (size_t i = 0; same && i < n; ++i) {
    same = s.sprungWheelPositions[i] == FromBt(s.wheels[i]->State().localPose.getOrigin());
  }
  if (same) return;
  s.sprungBodyMass = body->mass();
  s.sprungCenterOfMass = com;
  s.sprungWheelPositions.resize(n);
  for (size_t i = 0; i < n; ++i)
    s.sprungWheelPositions[i] = FromBt(s.wheels[i]->State().localPose.getOrigin());
  if (n == 0) return;
  float shares[kMaxSprungWheels];
  const size_t count = std::min(n, kMaxSprungWheels);
  SprungMassShares(body->mass(), com, s.sprungWheelPositions.data(), count, shares);
  for (size_t i = 0; i < n; ++i) s.wheels[i]->sprungMass_ = i < count ? shares[i] : 0.0f;
}

void PhysicsWorld::Impl::UpdateWheels(float dt) {
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    if (s.wheels.empty()) continue;
    // Wheel positions relative to the body, for the sprung masses.
    for (WheelCollider* w : s.wheels) {
      ColliderState& cs = w->State();
      if (w->transform->ChangeCount() != cs.seenChange) {
        cs.seenChange = w->transform->ChangeCount();
        cs.localPose = LocalPoseInBody(w, body);
      }
    }
    UpdateSprungMasses(body);
    bool keepAwake = false;
    for (WheelCollider* w : s.wheels) keepAwake |= w->IsEnabled() && w->motorTorque != 0.0f;
    if (keepAwake) s.body->activate(true);
    const bool simulate = !body->isKinematic() && s.body->isActive();
    for (WheelCollider* w : s.wheels) {
      if (!w->IsEnabled()) {
        w->grounded_ = false;
        continue;
      }
      if (simulate) WheelStep(body, w, dt);
    }
  }
}

void PhysicsWorld::Impl::WheelStep(Rigidbody* body, WheelCollider* w, float dt) {
  BodyState& s = body->State();
  btRigidBody& rb = *s.body;
  const btTransform wheelPose = s.pose * w->State().localPose;
  const btVector3 up = wheelPose.getBasis().getColumn(1);
  const btVector3 origin = wheelPose.getOrigin();
  const float travel = std::max(0.0f, w->suspensionDistance);
  const float length = travel + std::max(0.0f, w->radius);

  RayCallback ray;
  ray.filter.mask = CollisionMaskOf(LayerBit(w)) & ~kIgnoreRaycastBit;
  ray.filter.hitTriggers = false;
  ray.filter.skipBody = body;
  ray.from = origin;
  ray.to = origin - up * length;
  CastWheel(body, w, ray);
  if (!ray.hasHit()) {
    w->grounded_ = false;
    w->compression_ = 0.0f;
    w->hit_.force = 0.0f;
    // A free wheel keeps turning, slowed by its damping and brakes.
    const float inertia = std::max(1e-3f, 0.5f * w->mass * w->radius * w->radius);
    w->angularVelocity_ += (w->motorTorque / inertia) * dt;
    const float slow = (w->brakeTorque + w->wheelDampingRate) / inertia * dt;
    w->angularVelocity_ = std::fabs(w->angularVelocity_) <= slow
                              ? 0.0f
                              : w->angularVelocity_ - std::copysign(slow, w->angularVelocity_);
    w->rpm_ = w->angularVelocity_ * 9.549296f;
    w->rotationAngle_ = std::fmod(w->rotationAngle_ + w->angularVelocity_ * dt * 57.29578f, 360.0f);
    return;
  }
  const float distance = static_cast<float>(ray.m_closestHitFraction) * length;
  const float compression = std::clamp(length - distance, 0.0f, travel);
  const btVector3 point = ray.hitPoint;
  btVector3 normal = ray.hitNormal.safeNormalize();
  Collider* ground = ray.collider;
  Rigidbody* groundBody = ground ? ground->attachedRigidbody() : nullptr;
  btVector3 relVel = rb.getVelocityInLocalPoint(point - rb.getCenterOfMassPosition());
  if (groundBody) {
    btRigidBody& g = *groundBody->State().body;
    relVel -= g.getVelocityInLocalPoint(point - g.getCenterOfMassPosition());
  }
  const float compressionSpeed = -static_cast<float>(relVel.dot(up));
  const JointSpring& spring = w->suspensionSpring;
  const float gravityLength = gravity.Magnitude();
  float force =
      w->sprungMass_ * gravityLength +
      spring.spring * (compression - std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel) +
      spring.damper * compressionSpeed;
  force = std::max(0.0f, force);

  // Contact frame from the steer angle and the ground normal.
  const btQuaternion steer(up, w->steerAngle * SIMD_RADS_PER_DEG);
  const btVector3 wheelForward = quatRotate(steer, wheelPose.getBasis().getColumn(2));
  btVector3 forward = wheelForward - normal * wheelForward.dot(normal);
  if (forward.length2() < 1e-8f) forward = wheelForward;
  forward.normalize();
  const btVector3 sideways = normal.cross(forward);  // Cross(Up, Forward) = Right here

  const btVector3 application = point + up * w->forceAppPointDistance;
  const btVector3 relPos = application - rb.getCenterOfMassPosition();
  // The ground pushes back along its normal. Along the body's up axis instead, a body tilted
  // on its springs would be pushed sideways on level ground and creep however it is braked.
  btVector3 total = normal * force;

  // Tyre forces: each friction curve, scaled by its stiffness, limits the force that would
  // stop the contact point sliding within the step (stiffness 0: no tyre force).
  const float vForward = static_cast<float>(relVel.dot(forward));
  const float vSide = static_cast<float>(relVel.dot(sideways));
  const float speed = std::sqrt(vForward * vForward + vSide * vSide);
  const int substeps =
      std::max(1, speed < w->substepSpeedThreshold_ ? w->substepsBelow_ : w->substepsAbove_);
  const float holdMass = w->sprungMass_ > 0 ? w->sprungMass_ : body->mass();
  const float r = std::max(1e-3f, w->radius);
  const float inertia = std::max(1e-3f, 0.5f * w->mass * r * r);
  float forwardForce = 0.0f;
  const float sideSlip = std::atan2(vSide, std::max(std::fabs(vForward), 0.5f));
  w->hit_.sidewaysSlip = sideSlip;
  float sideForce = 0.0f;
  if (w->sidewaysFriction.stiffness > 0.0f) {
    const float limit = std::fabs(w->sidewaysFriction.Evaluate(sideSlip)) * force;
    sideForce = std::clamp(-vSide * holdMass / dt, -limit, limit);
  }
  if (w->forwardFriction.stiffness > 0.0f) {
    // The wheel's spin is integrated in sub-steps; the ground force follows the slip ratio.
    const float h = dt / static_cast<float>(substeps);
    float omega = w->angularVelocity_;
    float sum = 0.0f;
    for (int i = 0; i < substeps; ++i) {
      const float slip = (omega * r - vForward) / std::max(std::fabs(vForward), 1.0f);
      float fx = w->forwardFriction.Evaluate(slip) * force;
      float torque = w->motorTorque - fx * r;
      const float brake = w->brakeTorque + w->wheelDampingRate;
      const float next = omega + torque / inertia * h;
      const float braked = std::fabs(next) <= brake / inertia * h
                               ? 0.0f
                               : next - std::copysign(brake / inertia * h, next);
      omega = braked;
      sum += fx;
    }
    forwardForce = sum / static_cast<float>(substeps);
    w->angularVelocity_ = omega;
    w->hit_.forwardSlip = (omega * r - vForward) / std::max(std::fabs(vForward), 1.0f);
  } else {
    // No tyre force: the wheel just rolls with the ground.
    w->angularVelocity_ = vForward / r;
    w->hit_.forwardSlip = 0.0f;
  }
  total += forward * forwardForce + sideways * sideForce;
  rb.applyForce(total, relPos);
  if (groundBody && !groundBody->isKinematic()) {
    btRigidBody& g = *groundBody->State().body;
    g.applyForce(-total, application - g.getCenterOfMassPosition());
    g.activate();
  }

  w->grounded_ = true;
  w->compression_ = compression;
  w->hit_.point = FromBt(point);
  w->hit_.normal = FromBt(normal);
  w->hit_.forwardDir = FromBt(forward);
  w->hit_.sidewaysDir = FromBt(sideways);
  w->hit_.force = force;
  w->hit_.collider = ground;
  w->rpm_ = w->angularVelocity_ * 9.549296f;
  w->rotationAngle_ = std::fmod(w->rotationAngle_ + w->angularVelocity_ * dt * 57.29578f, 360.0f);
}

}  // namespace wh
