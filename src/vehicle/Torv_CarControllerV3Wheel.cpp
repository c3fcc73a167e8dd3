// The bus controller's work on one wheel in a physics step: suspension, contact-plane
// velocities, ground material, tyre forces through the tyre model, force application, sleep.
#include "platform/core/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/GroundMaterialManager.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

// Turns one wheel's ground probe into tyre forces on the bus and on whatever it stands on. The
// data passes through WheelData: suspension gives the contact and load, the local frame gives
// velocity and the force needed to hold the wheel still, the tyre model turns these into slip and
// force, and the force is then applied. Each stage reads what earlier ones stored, so their order
// matters, and the m_step values must already be set for this step and wheel. Bus forces pass
// through AddBusForce, which needs BeginBusForces before the wheels and EndBusForces after them.
void Torv_CarControllerV3::UpdateSuspension(WheelData& wd) {
  WheelCollider& col = *wd.collider;
  const NodeFrame& frame = FrameOf(wd);
  wd.grounded = col.GetGroundHit(wd.hit);
  // Wheel collider nodes are not scaled, so their pose alone maps points in and out.
  wd.origin = frame.position + frame.rotation * col.center;
  if (wd.grounded) {
    // Moves the contact along with the bus by one step of travel, so the compression and the force
    // points below use the advanced position.
    wd.hit.point += m_stepVelocity * m_stepDeltaTime;
    const float h = Vector3::Dot(wd.hit.point - frame.position, frame.up);
    // h is negative for a contact below the node. With radius 0.5, travel 0.3 and the contact 0.65
    // below, the compression is 1 - 0.15 / 0.3 = 0.5; 0 is fully extended and 1 fully compressed.
    // Zero travel counts as compressed and avoids the division.
    wd.suspensionCompression =
        col.suspensionDistance > 0.0f ? 1.0f - (-h - col.radius) / col.suspensionDistance : 1.0f;
    if (wd.hit.force < 0.0f) wd.hit.force = 0.0f;
    wd.downforce = wd.hit.force;
  } else {
    wd.suspensionCompression = 0.0f;
    wd.downforce = 0.0f;
  }
}

void Torv_CarControllerV3::UpdateLocalFrame(WheelData& wd) {
  WheelCollider& col = *wd.collider;
  if (!wd.grounded) {
    const NodeFrame& frame = FrameOf(wd);
    const Vector3 up = frame.up;
    const Vector3 forward = Quaternion::AngleAxis(col.steerAngle, up) * frame.forward;
    // A wheel in the air gets a made-up contact at full extension, turned by the steer angle, so
    // that the velocities below still have a point and axes to work with.
    wd.hit.point = wd.origin - up * (col.suspensionDistance + col.radius);
    wd.hit.normal = up;
    wd.hit.forwardDir = forward;
    wd.hit.sidewaysDir = Vector3::Cross(up, forward);
    wd.hit.force = 0.0f;
    wd.hit.collider = nullptr;
  }

  Vector3 v = m_rigidbody->GetPointVelocity(wd.hit.point);
  if (Collider* ground = wd.hit.collider) {
    Rigidbody* g = ground->attachedRigidbody();
    if (g) v -= g->GetPointVelocity(wd.hit.point);
    // Counts the wheels whose ground body differs from the current reference body. The last such
    // wheel sets the candidate, which is null for ground without a body.
    if (g != m_referenceBody.Get()) {
      m_referenceCandidate = g;
      ++m_referenceCandidateCount;
    }
  }
  const Vector3& n = wd.hit.normal;
  wd.velocity = v - n * Vector3::Dot(v, n);
  const float u = Vector3::Dot(wd.velocity, wd.hit.forwardDir);
  const float s = Vector3::Dot(wd.velocity, wd.hit.sidewaysDir);
  // Tyre vectors in this controller hold sideways in x and forward in y.
  wd.localVelocity = {s, u};

  if (!wd.grounded) {
    wd.localRigForce = Vector2::Zero();
    return;
  }
  const float dt = m_stepDeltaTime;
  Vector2 slope;
  // The slope force fades in as the wheel slows: none from 1 m/s up, half at a squared speed of
  // 0.625, and all of it at 0.5 m/s.
  const float k = Mathf::InverseLerp(1.0f, 0.25f, wd.velocity.SqrMagnitude());
  if (k > 0.0f) {
    const Vector3 up = Vector3::Up();
    const float c = Vector3::Dot(up, n);
    Vector3 f;
    if (c > 0.000001f) {
      // A vertical force whose normal part equals the wheel load leaves an uphill part in the
      // contact plane, which is what holds the wheel on the slope. A load of 10000 N on a 10
      // degree slope gives about 1763 N. Ground that is vertical or overhanging takes a fixed
      // large force, since c would be zero or negative.
      f = up * (wd.hit.force / c);
      f -= n * Vector3::Dot(f, n);
    } else {
      f = up * 100000.0f;
    }
    slope = {k * Vector3::Dot(f, wd.hit.sidewaysDir), k * Vector3::Dot(f, wd.hit.forwardDir)};
  }
  // The load is turned into a mass, capped at the sprung mass so that a landing spike does not
  // count as extra weight. The factor gives the force that removes half the speed in one step: 500
  // kg at 0.1 m/s with a dt of 0.02 gives -1250 N.
  const float m = Mathf::Clamp(wd.hit.force / -m_stepGravity.y, 0.0f, m_stepSprungMass) * -0.5f;
  wd.localRigForce = {slope.x + s * m / dt, slope.y + m * u / dt};
}

void Torv_CarControllerV3::UpdateGroundMaterial(WheelData& wd) {
  // In the air the wheel keeps its last ground material.
  if (!wd.grounded || !wd.hit.collider) return;
  UpdateGroundMaterialCached(wd.hit.collider->sharedMaterial().get(), wd.lastPhysicMaterial,
                             wd.groundMaterial);
}

void Torv_CarControllerV3::UpdateGroundMaterialCached(const PhysicMaterial* colliderMaterial,
                                                      const PhysicMaterial*& cachedMaterial,
                                                      const GroundMaterial*& groundMaterial) {
  GroundMaterialManager* manager = m_groundMaterialManager.Get();
  // Without a manager the cache stays untouched, so the lookup still happens once there is one. A
  // null material is a valid key and is looked up like any other.
  if (!manager || colliderMaterial == cachedMaterial) return;
  cachedMaterial = colliderMaterial;
  groundMaterial = manager->GetGroundMaterial(colliderMaterial);
}

// Copies the tuning fields for the tyre model; a new tyre setting has no effect there until it is
// added to this list.
TireModel::Settings Torv_CarControllerV3::TireSettings() const {
  TireModel::Settings s;
  s.maxSpeedForward = maxSpeedForward;
  s.maxSpeedReverse = maxSpeedReverse;
  s.tireFriction = tireFriction;
  s.rollingResistance = rollingResistance;
  s.driveBalance = driveBalance;
  s.brakeBalance = brakeBalance;
  s.tireFrictionBalance = tireFrictionBalance;
  s.maxDriveForce = maxDriveForce;
  s.forceCurveShape = forceCurveShape;
  s.maxDriveSlip = maxDriveSlip;
  s.driveForceToMaxSlip = driveForceToMaxSlip;
  s.maxBrakeForce = maxBrakeForce;
  s.brakeForceToMaxSlip = brakeForceToMaxSlip;
  s.brakeMode = brakeMode;
  s.maxBrakeSlip = maxBrakeSlip;
  s.maxBrakeRatio = maxBrakeRatio;
  s.handbrakeMode = handbrakeMode;
  s.maxHandbrakeSlip = maxHandbrakeSlip;
  s.maxHandbrakeRatio = maxHandbrakeRatio;
  s.tractionControl = tractionControl;
  s.tractionControlRatio = tractionControlRatio;
  s.brakeAssist = brakeAssist;
  s.brakeAssistRatio = brakeAssistRatio;
  s.defaultGroundGrip = defaultGroundGrip;
  s.defaultGroundDrag = defaultGroundDrag;
  return s;
}

void Torv_CarControllerV3::ComputeTireForces(WheelData& wd) {
  TireModel::Wheel w;
  w.drive = wd.wheel.drive;
  w.brake = wd.wheel.brake;
  w.handbrake = wd.wheel.handbrake;
  w.grounded = wd.grounded;
  if (wd.groundMaterial) {
    w.hasGroundMaterial = true;
    w.groundGrip = wd.groundMaterial->grip;
    w.groundDrag = wd.groundMaterial->drag;
  }
  w.radius = wd.collider ? wd.collider->radius : 0.5f;
  w.positionRatio = wd.positionRatio;
  w.downforce = wd.downforce;
  w.localVelocity = wd.localVelocity;
  w.localRigForce = wd.localRigForce;
  // The spin goes into the model and its result is stored back below, so it carries over from step
  // to step.
  w.angularVelocity = wd.angularVelocity;
  const TireModel::Forces f = TireModel::Compute(
      m_stepTireSettings, {throttleInput, brakeInput, handbrakeInput, m_speed}, w, m_forceBiasCtx);
  wd.isBraking = f.isBraking;
  wd.finalInput = f.finalInput;
  wd.tireSlip = f.tireSlip;
  wd.rawTireForce = f.rawTireForce;
  wd.tireForce = f.tireForce;
  wd.dragForce = f.dragForce;
  wd.angularVelocity = f.angularVelocity;
}

float Torv_CarControllerV3::ComputeDriveForce(float demandedForce, float maxForce, bool grounded) {
  (void)grounded;
  return TireModel::DriveForce(TireSettings(), m_speed, demandedForce, maxForce, m_forceBiasCtx);
}

void Torv_CarControllerV3::ApplyTireForces(WheelData& wd) {
  if (!wd.grounded) return;
  WheelCollider& col = *wd.collider;
  if (!disallowRuntimeChanges) {
    // Must come before GetSidewaysForceAppPoint, which reads forceDistance. With
    // disallowRuntimeChanges set, the stored distance is kept.
    wd.forceDistance = m_stepFrame ? ForceDistanceAt(col, m_stepFrame->busPosition.y)
                                   : GetWheelForceDistance(col, FrameOf(wd).position);
  }
  const Vector3 point = wd.hit.point;
  const Vector3 longitudinal = wd.hit.forwardDir * (wd.tireForce.y + wd.dragForce.y);
  const Vector3 sidewaysPoint = GetSidewaysForceAppPoint(wd, point);
  const Vector3 lateral = wd.hit.sidewaysDir * (wd.tireForce.x + wd.dragForce.x);
  AddBusForce(longitudinal, point);
  AddBusForce(lateral, sidewaysPoint);
  if (Collider* ground = wd.hit.collider) {
    Rigidbody* g = ground->attachedRigidbody();
    // A movable body under the wheel gets the equal and opposite forces at the same points.
    if (g && !g->isKinematic()) {
      g->AddForceAtPosition(-longitudinal, point);
      g->AddForceAtPosition(-lateral, sidewaysPoint);
    }
  }
}

void Torv_CarControllerV3::BeginBusForces() {
  m_sumBusForces = !m_rigidbody->isKinematic() && !m_rigidbody->IsSleeping();
  if (!m_sumBusForces) return;
  m_busForceCentre = m_rigidbody->worldCenterOfMass();
  m_busForceSum = Vector3::Zero();
  m_busTorqueSum = Vector3::Zero();
}

void Torv_CarControllerV3::AddBusForce(const Vector3& force, const Vector3& worldPoint) {
  if (!m_sumBusForces) {
    m_rigidbody->AddForceAtPosition(force, worldPoint);
    return;
  }
  m_busForceSum += force;
  // The moment is the lever arm from the centre of mass crossed with the force, so the centre must
  // be the one BeginBusForces took for this step.
  m_busTorqueSum += Vector3::Cross(worldPoint - m_busForceCentre, force);
}

void Torv_CarControllerV3::EndBusForces() {
  if (!m_sumBusForces) return;
  // From here on AddBusForce goes straight to the body again.
  m_sumBusForces = false;
  m_rigidbody->AddForce(m_busForceSum);
  m_rigidbody->AddTorque(m_busTorqueSum);
}

Vector3 Torv_CarControllerV3::GetSidewaysForceAppPoint(const WheelData& wd,
                                                       const Vector3& contactPoint) const {
  const NodeFrame& frame = FrameOf(wd);
  // Raising the point shortens the roll lever of the side force: antiRoll 0.2 with a distance of 1
  // m lifts it by 0.2 m.
  Vector3 point = contactPoint + frame.up * (antiRoll * wd.forceDistance);
  // Only a steered wheel whose slip has the opposite sign to its steer angle gets the shift. With
  // 6 m between front and rear, a bias of 0.6 moves the point 0.6 m forward, and 0.5 leaves it in
  // place.
  if (wd.wheel.steer && wd.steerAngle != 0.0f &&
      Mathf::Sign(wd.steerAngle) != Mathf::Sign(wd.tireSlip.x)) {
    point += frame.forward *
             ((m_vehicleFrame.frontPosition - m_vehicleFrame.rearPosition) * (handlingBias - 0.5f));
  }
  return point;
}

void Torv_CarControllerV3::UpdateWheelSleep(WheelData& wd) {
  // A wheel is held when braking force covers the rig force on both axes, or when the handbrake is
  // pulled on a bus that uses one.
  const bool held = (wd.isBraking && wd.rawTireForce.y >= Mathf::Abs(wd.localRigForce.y) &&
                     wd.rawTireForce.x >= Mathf::Abs(wd.localRigForce.x)) ||
                    (m_usesHandbrake && handbrakeInput > 0.1f);
  const float sinceStrongImpact = m_stepSinceStart - m_lastStrongImpactTime;
  // A strong impact keeps the wheels awake for 0.2 s, even if the bus is slow and braked.
  const bool calm = wd.localVelocity.Magnitude() < sleepVelocity && sinceStrongImpact > 0.2f;
  wd.collider->motorTorque = calm && held ? 0.0f : kIdleMotorTorque;
}

float Torv_CarControllerV3::ComputeCombinedSlip(const Vector2& localVelocity,
                                                const Vector2& tireSlip) {
  const float speed = localVelocity.Magnitude();
  if (speed > 0.01f) {
    // Sideways slip counts by the sideways share of the speed: velocity (3, 4) with slip (2, 1)
    // gives 1.2 sideways and about 1.56 combined. Near standstill the share is undefined, so the
    // plain length is used.
    const float lateral = tireSlip.x * localVelocity.x / speed;
    return Mathf::Sqrt(lateral * lateral + tireSlip.y * tireSlip.y);
  }
  return tireSlip.Magnitude();
}

void Torv_CarControllerV3::ComputeExtendedTireData(WheelData& wd, float referenceDownforce) {
  wd.combinedTireSlip = ComputeCombinedSlip(wd.localVelocity, wd.tireSlip);
  // The reference must not be zero; a result of 1 means the wheel carries exactly that load.
  wd.downforceRatio = wd.hit.force / referenceDownforce;
}

}  // namespace wh
