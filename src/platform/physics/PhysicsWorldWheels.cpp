// PhysicsWorld: wheel colliders, their share of the body's mass and their suspension and tyre
// forces each step.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

// ---------------------------------------------------------------- wheels

// Shares the body's mass among its wheels so that the shares add up to the mass and balance
// about the centre of mass in the body's ground plane (x, z). Of all such shares it takes the
// one closest to an even split (minimum-norm least squares); degenerate layouts (wheels in a
// line) drop the direction they cannot balance.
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
  const double mass = body->mass();
  const double even = mass / static_cast<double>(n);
  // Constraint rows: sum m_i = M, sum m_i dx_i = 0, sum m_i dz_i = 0, with d = p - com.
  // m = even + A^T y where (A A^T) y = b - A·even.
  double dx[64], dz[64];
  const size_t count = std::min<size_t>(n, 64);
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (size_t i = 0; i < count; ++i) {
    dx[i] = s.sprungWheelPositions[i].x - com.x;
    dz[i] = s.sprungWheelPositions[i].z - com.z;
    sx += dx[i];
    sz += dz[i];
    sxx += dx[i] * dx[i];
    szz += dz[i] * dz[i];
    sxz += dx[i] * dz[i];
  }
  double g[3][3] = {{static_cast<double>(count), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  double r[3] = {mass - even * static_cast<double>(count), -even * sx, -even * sz};
  // Solve with a small ridge so wheels in a line (a singular matrix) still get a best fit.
  const double scale = 1e-9 * (1.0 + sxx + szz);
  for (int i = 0; i < 3; ++i) g[i][i] += scale;
  double y[3] = {0, 0, 0};
  {
    double a[3][4];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = g[i][j];
      a[i][3] = r[i];
    }
    for (int col = 0; col < 3; ++col) {
      int pivot = col;
      for (int row = col + 1; row < 3; ++row) {
        if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
      }
      for (int j = 0; j < 4; ++j) std::swap(a[col][j], a[pivot][j]);
      if (std::fabs(a[col][col]) < 1e-12) continue;
      for (int row = 0; row < 3; ++row) {
        if (row == col) continue;
        const double f = a[row][col] / a[col][col];
        for (int j = col; j < 4; ++j) a[row][j] -= f * a[col][j];
      }
    }
    for (int i = 0; i < 3; ++i) y[i] = std::fabs(a[i][i]) < 1e-12 ? 0.0 : a[i][3] / a[i][i];
  }
  double total = 0;
  double shares[64];
  for (size_t i = 0; i < count; ++i) {
    shares[i] = std::max(0.0, even + y[0] + y[1] * dx[i] + y[2] * dz[i]);
    total += shares[i];
  }
  for (size_t i = 0; i < n; ++i) {
    const double share = i < count && total > 0 ? shares[i] * mass / total : 0.0;
    s.wheels[i]->sprungMass_ = static_cast<float>(share);
  }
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
