// The bus controller: set-up, frame, steering, wheel meshes, and the per-step tyre model.
#include "vehicle/Torv_CarControllerV3.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {

namespace {

constexpr float kIdleMotorTorque = 0.00001f;
constexpr float kResetLift = 1.6f;
// A bus put back after leaving the world lands from a little above its last place.
constexpr float kRecoveryLift = 0.3f;
// Airborne this far below where it last stood, the bus has fallen away from the ground.
constexpr float kFallenAwayDrop = 3.0f;
// How far beyond its travel a wheel's contact may lie and still be the ground under it.
constexpr float kStandingReach = 0.5f;
constexpr uint32_t kAllButIgnoreRaycast = ~(1u << Layers::kIgnoreRaycast);


GroundMaterialManager* FindGroundMaterialManager() {
  for (const auto& object : Engine::Current().Objects()) {
    if (!object || object->IsDestroyRequested() || !object->ActiveInHierarchy()) continue;
    if (auto* found = object->GetComponent<GroundMaterialManager>()) return found;
  }
  return nullptr;
}

}  // namespace

Torv_CarControllerV3::Torv_CarControllerV3() = default;
Torv_CarControllerV3::~Torv_CarControllerV3() = default;

Vector3 Torv_CarControllerV3::BusPoint(const Vector3& world) const {
  return m_transform->InverseTransformPoint(world);
}

// ------------------------------------------------------------------------------ set-up

void Torv_CarControllerV3::OnEnable() {
  m_transform = transform;
  m_rigidbody = GetComponent<Rigidbody>();
  m_groundMaterialManager = FindGroundMaterialManager();

  m_colliders.clear();
  std::vector<Collider*> all;
  gameObject->GetComponentsInChildren<Collider>(all, true);
  for (Collider* c : all) {
    if (c->isTrigger() || dynamic_cast<WheelCollider*>(c)) continue;
    m_colliders.push_back(c);
  }

  if (!m_rigidbody) {
    Log::Error("{}: the vehicle has no rigid body. The component is disabled.", gameObject->name);
    SetEnabled(false);
    return;
  }
  m_rigidbody->SetMaxAngularVelocity(14.0f);
  m_rigidbody->SetMaxDepenetrationVelocity(8.0f);

  if (wheels.empty()) {
    Log::Warning("{}: the wheel list is empty. The component is disabled.", gameObject->name);
    SetEnabled(false);
    return;
  }

  m_vehicleFrame = ComputeVehicleFrame();
  ConfigureCenterOfMass();
  m_safetyNet.Start({m_rigidbody->position(), m_rigidbody->rotation()});

  m_usesHandbrake = false;
  m_wheelData.assign(wheels.size(), WheelData{});
  if (!m_unresolvedMaterial) m_unresolvedMaterial = PhysicMaterial::Create("unresolved");

  for (size_t i = 0; i < wheels.size(); ++i) {
    const Wheel& wheel = wheels[i];
    WheelData& wd = m_wheelData[i];
    WheelCollider* col = wheel.wheelCollider.Get();
    if (!col) {
      Log::Error("{}: a wheel collider is missing from the wheel list. The component is disabled.",
                 gameObject->name);
      SetEnabled(false);
      return;
    }
    Transform* wheelNode = wheel.wheelTransform.Get();
    Transform* caliperNode = wheel.caliperTransform.Get();
    if (wheelNode && caliperNode && caliperNode->IsChildOf(wheelNode)) {
      Log::Warning(
          "{} (Torv_CarControllerV3): caliper ({}) should not be child of wheel ({}).\nVisual issues "
          "will surely appear. Either make wheel child of caliper, or put both at the same level "
          "(siblings).",
          gameObject->name, caliperNode->gameObject->name, wheelNode->gameObject->name);
    }
    wd.isWheelChildOfCaliper = wheelNode && caliperNode && wheelNode->IsChildOf(caliperNode);
    wd.wheel = wheel;
    wd.collider = col;
    wd.transform = col->transform;
    wd.lastPhysicMaterial = m_unresolvedMaterial.get();
    if (wheel.handbrake) m_usesHandbrake = true;
    AdjustSpring(*col);
    wd.forceDistance = GetWheelForceDistance(*col);
    const float forward = BusPoint(col->transform->TransformPoint(col->center)).z;
    wd.positionRatio = forward >= m_vehicleFrame.middlePoint ? 1.0f : 0.0f;
  }

  for (WheelData& wd : m_wheelData) {
    WheelCollider& col = *wd.collider;
    ConfigureWheelCollider(col);
    AdjustSpring(col);
    col.ConfigureVehicleSubsteps(1000.0f, 1, 1);
  }

  m_lastImpactedMaterial = m_unresolvedMaterial.get();
}

VehicleFrame Torv_CarControllerV3::ComputeVehicleFrame() const {
  std::vector<Vector3> centres;
  centres.reserve(wheels.size());
  for (const Wheel& wheel : wheels) {
    const WheelCollider* col = wheel.wheelCollider.Get();
    if (!col) continue;
    centres.push_back(transform->InverseTransformPoint(col->transform->TransformPoint(col->center)));
  }
  return VehicleFrame::FromWheelPositions(centres);
}

void Torv_CarControllerV3::ConfigureCenterOfMass() {
  if (!m_rigidbody) return;
  Vector3 com;
  if (centerOfMassMode == CenterOfMassMode::Parametric) {
    com = {0.0f, m_vehicleFrame.baseHeight + centerOfMassHeightOffset,
           Mathf::Lerp(m_vehicleFrame.rearPosition, m_vehicleFrame.frontPosition,
                       Mathf::Clamp01(centerOfMassPosition))};
  } else {
    Transform* marker = centerOfMassTransform.Get();
    if (!marker) return;
    com = BusPoint(marker->Position());
  }
  if (m_rigidbody->centerOfMass() != com) m_rigidbody->SetCenterOfMass(com);
}

void Torv_CarControllerV3::AdjustSpring(WheelCollider& col) const {
  if (!col.IsEnabled() || col.suspensionDistance <= 0.0f) return;
  const float weight = -(col.sprungMass() * Physics::gravity().y);
  JointSpring& spring = col.suspensionSpring;
  spring.targetPosition =
      spring.spring > 0.0f ? Mathf::Clamp01(weight / spring.spring / col.suspensionDistance) : 1.0f;
  const float minRate = weight / col.suspensionDistance;
  if (spring.spring < minRate) spring.spring = minRate;
}

Torv_CarControllerV3::NodeFrame Torv_CarControllerV3::MakeNodeFrame(const Transform& node) {
  NodeFrame frame;
  frame.rotation = node.Rotation();
  frame.position = node.Position();
  frame.up = frame.rotation * Vector3::Up();
  frame.forward = frame.rotation * Vector3::Forward();
  return frame;
}

Torv_CarControllerV3::NodeFrame Torv_CarControllerV3::FrameOf(const WheelData& wd) const {
  return m_stepFrame ? *m_stepFrame : MakeNodeFrame(*wd.collider->transform);
}

float Torv_CarControllerV3::GetWheelForceDistance(const WheelCollider& col) const {
  return GetWheelForceDistance(col, col.transform->Position());
}

float Torv_CarControllerV3::GetWheelForceDistance(const WheelCollider& col, const Vector3& nodeWorldPosition) const {
  const float comHeight = m_rigidbody ? m_rigidbody->centerOfMass().y : 0.0f;
  const float nodeHeight = BusPoint(nodeWorldPosition).y;
  return col.radius + (comHeight - nodeHeight) +
         col.suspensionDistance * (1.0f - col.suspensionSpring.targetPosition);
}

void Torv_CarControllerV3::ConfigureWheelCollider(WheelCollider& col) {
  m_colliderFriction.stiffness = 0.0f;
  col.sidewaysFriction = m_colliderFriction;
  col.forwardFriction = m_colliderFriction;
  col.motorTorque = kIdleMotorTorque;
}

Bounds Torv_CarControllerV3::GetScaledBounds(const MeshFilter& meshFilter) {
  if (!meshFilter.mesh) return {};
  const Bounds& local = meshFilter.mesh->GetBounds();
  const Vector3 scale = meshFilter.transform->LossyScale();
  return Bounds::FromMinMax(Vector3::Scale(local.Min(), scale), Vector3::Scale(local.Max(), scale));
}

void Torv_CarControllerV3::FitWheelColliders() {
  for (Wheel& wheel : wheels) {
    WheelCollider* collider = wheel.wheelCollider.Get();
    if (!collider) continue;
    Transform* node = wheel.wheelTransform.Get();
    if (!node) {
      Log::Error("{}: A Wheel transform is required", collider->gameObject->name);
      return;
    }
    collider->transform->SetPosition(node->Position() + node->Up() * (collider->suspensionDistance * 0.5f));
    collider->transform->SetRotation(node->Rotation());
    std::vector<MeshFilter*> meshes;
    node->gameObject->GetComponentsInChildren<MeshFilter>(meshes, true);
    if (meshes.empty()) {
      Log::Warning("{}: Couldn't calculate radius. There are no meshes in the Wheel transform or its children",
                   node->gameObject->name);
      return;
    }
    Bounds united = GetScaledBounds(*meshes.front());
    for (size_t i = 1; i < meshes.size(); ++i) united.Encapsulate(GetScaledBounds(*meshes[i]));
    if (std::fabs(united.extents.y - united.extents.z) > 0.01f) {
      Log::Warning("{}: The Wheel mesh might not be a correct wheel. The calculated radius is different along "
                   "forward and vertical axis.",
                   node->gameObject->name);
    }
    collider->radius = united.extents.y;
  }
}

void Torv_CarControllerV3::FromTransformToParametricCoM() {
  Transform* marker = centerOfMassTransform.Get();
  if (!marker) return;
  const VehicleFrame frame = ComputeVehicleFrame();
  const Vector3 p = transform->InverseTransformPoint(marker->Position());
  centerOfMassPosition = Mathf::InverseLerp(frame.rearPosition, frame.frontPosition, p.z);
  centerOfMassHeightOffset = p.y - frame.baseHeight;
  centerOfMassMode = CenterOfMassMode::Parametric;
}

void Torv_CarControllerV3::ValidateSettings() {
  for (float* v : {&maxDriveSlip, &maxBrakeSlip, &maxHandbrakeSlip, &maxDriveForce, &maxBrakeForce,
                   &maxSpeedForward, &maxSpeedReverse, &aeroDrag}) {
    *v = Mathf::Max(*v, 0.0f);
  }
  driveForceToMaxSlip = Mathf::Max(driveForceToMaxSlip, 1.0f);
  brakeForceToMaxSlip = Mathf::Max(brakeForceToMaxSlip, 1.0f);
}

// ------------------------------------------------------------------------------ pause

void Torv_CarControllerV3::SetPaused(bool paused) {
  if (paused == m_paused) return;
  m_singleFixedStep = false;
  m_singleUpdateStep = false;
  m_paused = paused;
}

void Torv_CarControllerV3::SingleStep() {
  if (m_paused && !m_singleFixedStep && !m_singleUpdateStep) {
    m_singleFixedStep = true;
    m_singleUpdateStep = true;
  }
}

// ------------------------------------------------------------------------------ per frame

void Torv_CarControllerV3::Update() {
  if (m_paused) {
    if (m_singleFixedStep || !m_singleUpdateStep) return;
    m_singleUpdateStep = false;
  }
  if (wheelUpdateRate == UpdateRate::Disabled) {
    ComputeSteerAngle();
    for (WheelData& wd : m_wheelData) UpdateSteering(wd);
  } else if (!(wheelUpdateRate == UpdateRate::OnPhysicsStep && wheelPositionMode == PositionMode::Fast)) {
    ComputeSteerAngle();
    const float dt = m_paused ? Time::FixedDeltaTime() : Time::DeltaTime();
    for (WheelData& wd : m_wheelData) {
      UpdateSteering(wd);
      UpdateTransform(wd, dt);
    }
  }
  if (processContacts) UpdateDragState(Vector3::Zero(), Vector3::Zero(), m_localDragHardness);
}

void Torv_CarControllerV3::ComputeSteerAngle() {
  const SteerAngles angles = SteerAnglesAt(m_speed, m_speedAngle);
  m_steerAngle = angles.wheels;
  m_steerAngleInteriorSteer = angles.cab;
}

Torv_CarControllerV3::SteerAngles Torv_CarControllerV3::SteerAnglesAt(float speed,
                                                                      float speedAngle) const {
  const float k = Mathf::InverseLerp(0.1f, 3.0f, speed);
  const float a = maxSteerAngle * steerInput;
  float limited = a;
  if (steeringLimit) {
    const float denominator = k * speed * steeringLimitRatio;
    const float quotient = denominator > 0.0f ? 3.0f / denominator : Mathf::kInfinity;
    float lock = std::asin(Mathf::Clamp01(quotient)) * Mathf::kRad2Deg;
    lock = Mathf::Min(maxSteerAngle, Mathf::Max(lock, Mathf::Abs(speedAngle)));
    limited = Mathf::Clamp(a, -lock, lock);
  }
  float assist = 0.0f;
  if (steeringAssist) {
    assist = Mathf::InverseLerp(2.0f, 3.0f, Mathf::Abs(speedAngle)) * k * speedAngle *
             steeringAssistRatio;
  }
  return {Mathf::Clamp(limited + assist, -maxSteerAngle, maxSteerAngle),
          Mathf::Clamp(a + assist, -maxSteerAngle, maxSteerAngle)};
}

void Torv_CarControllerV3::UpdateSteering(WheelData& wd) {
  if (wd.wheel.steer) {
    wd.steerAngle = wd.positionRatio < 0.5f ? -m_steerAngle : m_steerAngle;
  } else {
    wd.steerAngle = 0.0f;
  }
  WheelCollider* col = wd.collider.Get();
  if (!col) return;
  float angle = wd.steerAngle;
  if (!disableSteerAngleCorrection) {
    const Transform& node = *col->transform;
    const Vector3 up = node.Up();
    Vector3 forward = Quaternion::AngleAxis(angle, up) * node.Forward();
    const Vector3 busUp = m_transform->Up();
    forward = forward - busUp * Vector3::Dot(forward, busUp);
    angle = Vector3::Angle(m_transform->Forward(), forward) *
            Mathf::Sign(Vector3::Dot(forward, m_transform->Right()));
  }
  col->steerAngle = angle;
}

void Torv_CarControllerV3::UpdateTransform(WheelData& wd, float deltaTime) {
  Transform* wheelNode = wd.wheel.wheelTransform.Get();
  Transform* caliperNode = wd.wheel.caliperTransform.Get();
  if (!wheelNode && !caliperNode) {
    wd.rayHit.point = wd.hit.point;
    wd.rayHit.normal = wd.hit.normal;
    return;
  }
  WheelCollider* col = wd.collider.Get();
  if (!col || !col->IsEnabled() || !col->gameObject->ActiveInHierarchy()) {
    if (wheelNode) wheelNode->gameObject->SetActive(false);
    if (caliperNode) caliperNode->gameObject->SetActive(false);
    return;
  }
  const float increment = wd.angularVelocity * deltaTime;
  wd.angularPosition = std::fmod(
      wd.angularPosition + (invertVisualWheelSpinDirection ? -increment : increment), 2.0f * Mathf::kPi);

  const Transform& node = *col->transform;
  const Vector3 up = node.Up();
  const float r = col->radius;
  const float travel = col->suspensionDistance;
  auto fastDrop = [&] {
    wd.rayHit.point = wd.hit.point;
    wd.rayHit.normal = wd.hit.normal;
    return travel * (1.0f - wd.suspensionCompression) + 0.05f * r;
  };
  float drop;
  if (wheelPositionMode == PositionMode::Fast) {
    drop = fastDrop();
  } else {
    const Vector3 origin = node.TransformPoint(col->center);
    // An interpolated wheel node lags the body, so its ray may start inside the bus.
    const bool interpolated =
        m_rigidbody && m_rigidbody->interpolation() == RigidbodyInterpolation::Interpolate;
    RaycastHit hit;
    if (Physics::Raycast(origin, -up, hit, travel + r, kAllButIgnoreRaycast, QueryTriggerInteraction::UseGlobal,
                         interpolated ? m_rigidbody : nullptr)) {
      const int hitLayer = hit.collider ? hit.collider->gameObject->layer : 0;
      if (Physics::GetIgnoreLayerCollision(hitLayer, col->gameObject->layer)) {
        drop = fastDrop();
      } else {
        wd.rayHit = hit;
        drop = hit.distance - 0.95f * r;
      }
    } else {
      drop = travel + 0.05f * r;
    }
  }
  const Vector3 centre = node.Position() - up * drop;
  const Quaternion steer = Quaternion::AngleAxis(wd.steerAngle, Vector3::Up());
  if (caliperNode) {
    caliperNode->gameObject->SetActive(true);
    caliperNode->SetPositionAndRotation(centre, node.Rotation() * steer);
  }
  if (wheelNode) {
    wheelNode->gameObject->SetActive(true);
    const float spin = wd.angularPosition * Mathf::kRad2Deg;
    if (wd.isWheelChildOfCaliper) {
      wheelNode->SetLocalRotation(Quaternion::AngleAxis(spin, Vector3::Right()));
    } else {
      wheelNode->SetPositionAndRotation(centre, node.Rotation() * Quaternion::Euler(spin, wd.steerAngle, 0.0f));
    }
  }
}

// ------------------------------------------------------------------------------ per physics step

void Torv_CarControllerV3::FixedUpdate() {
  // The state the last physics step left is checked before anything reads it.
  if (m_rigidbody && ContainBody()) return;
  if (m_paused) {
    if (!m_singleFixedStep) return;
    m_singleFixedStep = false;
  }
  if (!m_rigidbody) return;
  if (!disallowRuntimeChanges) ConfigureCenterOfMass();

  throttleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
  brakeInput = Mathf::Clamp01(brakeInput);
  handbrakeInput = Mathf::Clamp01(handbrakeInput);

  if (m_referenceCandidateCount > static_cast<int>(m_wheelData.size()) / 2) {
    m_referenceBody = m_referenceCandidate;
  }
  ComputeSpeed();

  const float referenceDownforce =
      computeExtendedTireData && !m_wheelData.empty()
          ? m_rigidbody->mass() * Physics::gravity().Magnitude() / static_cast<float>(m_wheelData.size())
          : 1.0f;

  m_referenceCandidateCount = 0;
  const bool stepWheels = wheelUpdateRate == UpdateRate::OnPhysicsStep && wheelPositionMode == PositionMode::Fast;
  if (stepWheels) ComputeSteerAngle();

  const float dt = Time::DeltaTime();
  int grounded = 0;
  int standing = 0;
  for (WheelData& wd : m_wheelData) {
    WheelCollider* col = wd.collider.Get();
    if (!col) continue;
    if (!disallowRuntimeChanges) AdjustSpring(*col);
    if (stepWheels) UpdateSteering(wd);
    m_currentFrame = MakeNodeFrame(*col->transform);
    m_stepFrame = &m_currentFrame;
    UpdateSuspension(wd);
    UpdateLocalFrame(wd);
    UpdateGroundMaterial(wd);
    ComputeTireForces(wd);
    ApplyTireForces(wd);
    UpdateWheelSleep(wd);
    if (stepWheels) UpdateTransform(wd, dt);
    if (computeExtendedTireData) ComputeExtendedTireData(wd, referenceDownforce);
    m_stepFrame = nullptr;
    if (wd.grounded) ++grounded;
    // The contacts are those of the last step: after a teleport they lie where the bus was.
    if (wd.grounded && Vector3::Distance(wd.hit.point, wd.origin) < kStandingReach + col->radius + col->suspensionDistance) {
      ++standing;
    }
  }

  ApplyAerodynamicForces(grounded);
  if (processContacts) HandleImpacts();
  RememberGoodPose(standing);
}

bool Torv_CarControllerV3::ContainBody() {
  const VehicleSafetyNet::Pose pose{m_rigidbody->position(), m_rigidbody->rotation()};
  const auto verdict = VehicleSafetyNet::Judge(pose, m_rigidbody->velocity(),
                                               m_rigidbody->angularVelocity(), worldLimits);
  if (verdict == VehicleSafetyNet::Verdict::Good) return false;
  const VehicleSafetyNet::Pose& back = m_safetyNet.LastGood();
  int unlogged = 0;
  if (m_safetyNet.ShouldLog(Time::SinceStart(), unlogged)) {
    Log::Warning("{}: the bus is {} at ({:.1f}, {:.1f}, {:.1f}); it is put back where it last "
                 "stood on its wheels, at ({:.1f}, {:.1f}, {:.1f}){}",
                 gameObject->name, VehicleSafetyNet::Describe(verdict), pose.position.x,
                 pose.position.y, pose.position.z, back.position.x, back.position.y,
                 back.position.z,
                 unlogged > 0 ? fmt::format(" ({} more times in the last second)", unlogged) : "");
  }
  PlaceAtRest({back.position + Vector3::Up() * kRecoveryLift,
               VehicleSafetyNet::UprightAtHeading(back.rotation)});
  return true;
}

void Torv_CarControllerV3::RememberGoodPose(int standingWheels) {
  const Quaternion rotation = m_rigidbody->rotation();
  const bool onItsWheels = standingWheels * 2 >= static_cast<int>(m_wheelData.size()) &&
                           (rotation * Vector3::Up()).y > 0.7f;
  m_airborne = standingWheels == 0;
  if (!onItsWheels) return;
  const VehicleSafetyNet::Pose pose{m_rigidbody->position(), rotation};
  if (VehicleSafetyNet::Judge(pose, m_rigidbody->velocity(), m_rigidbody->angularVelocity(),
                              worldLimits) == VehicleSafetyNet::Verdict::Good) {
    m_safetyNet.Remember(pose);
  }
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

void Torv_CarControllerV3::ComputeSpeed() {
  Vector3 v = m_rigidbody->velocity();
  if (Rigidbody* reference = m_referenceBody.Get()) v -= reference->velocity();
  const Quaternion rotation = m_rigidbody->rotation();
  const Vector3 forward = rotation * Vector3::Forward();
  m_speed = Vector3::Dot(v, forward);
  m_speedAngle = Vector3::Angle(v, forward) * Mathf::Sign(Vector3::Dot(v, rotation * Vector3::Right()));
}

void Torv_CarControllerV3::UpdateSuspension(WheelData& wd) {
  WheelCollider& col = *wd.collider;
  const NodeFrame frame = FrameOf(wd);
  wd.grounded = col.GetGroundHit(wd.hit);
  // Wheel collider nodes are not scaled, so their pose alone maps points in and out.
  wd.origin = frame.position + frame.rotation * col.center;
  if (wd.grounded) {
    wd.hit.point += m_rigidbody->velocity() * Time::DeltaTime();
    const float h = Vector3::Dot(wd.hit.point - frame.position, frame.up);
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
    const NodeFrame frame = FrameOf(wd);
    const Vector3 up = frame.up;
    const Vector3 forward = Quaternion::AngleAxis(col.steerAngle, up) * frame.forward;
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
    if (g != m_referenceBody.Get()) {
      m_referenceCandidate = g;
      ++m_referenceCandidateCount;
    }
  }
  const Vector3& n = wd.hit.normal;
  wd.velocity = v - n * Vector3::Dot(v, n);
  const float u = Vector3::Dot(wd.velocity, wd.hit.forwardDir);
  const float s = Vector3::Dot(wd.velocity, wd.hit.sidewaysDir);
  wd.localVelocity = {s, u};

  if (!wd.grounded) {
    wd.localRigForce = Vector2::Zero();
    return;
  }
  const float dt = Time::DeltaTime();
  Vector2 slope;
  const float k = Mathf::InverseLerp(1.0f, 0.25f, wd.velocity.SqrMagnitude());
  if (k > 0.0f) {
    const Vector3 up = Vector3::Up();
    const float c = Vector3::Dot(up, n);
    Vector3 f;
    if (c > 0.000001f) {
      f = up * (wd.hit.force / c);
      f -= n * Vector3::Dot(f, n);
    } else {
      f = up * 100000.0f;
    }
    slope = {k * Vector3::Dot(f, wd.hit.sidewaysDir), k * Vector3::Dot(f, wd.hit.forwardDir)};
  }
  const float m = Mathf::Clamp(wd.hit.force / -Physics::gravity().y, 0.0f, col.sprungMass()) * -0.5f;
  wd.localRigForce = {slope.x + s * m / dt, slope.y + m * u / dt};
}

void Torv_CarControllerV3::UpdateGroundMaterial(WheelData& wd) {
  if (!wd.grounded || !wd.hit.collider) return;
  UpdateGroundMaterialCached(wd.hit.collider->sharedMaterial().get(), wd.lastPhysicMaterial,
                             wd.groundMaterial);
}

void Torv_CarControllerV3::UpdateGroundMaterialCached(const PhysicMaterial* colliderMaterial,
                                                      const PhysicMaterial*& cachedMaterial,
                                                      const GroundMaterial*& groundMaterial) {
  GroundMaterialManager* manager = m_groundMaterialManager.Get();
  if (!manager || colliderMaterial == cachedMaterial) return;
  cachedMaterial = colliderMaterial;
  groundMaterial = manager->GetGroundMaterial(colliderMaterial);
}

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
  w.angularVelocity = wd.angularVelocity;
  const TireModel::Forces f = TireModel::Compute(
      TireSettings(), {throttleInput, brakeInput, handbrakeInput, m_speed}, w, m_forceBiasCtx);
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
  if (!disallowRuntimeChanges) wd.forceDistance = GetWheelForceDistance(col, FrameOf(wd).position);
  const Vector3 point = wd.hit.point;
  const Vector3 longitudinal = wd.hit.forwardDir * (wd.tireForce.y + wd.dragForce.y);
  const Vector3 sidewaysPoint = GetSidewaysForceAppPoint(wd, point);
  const Vector3 lateral = wd.hit.sidewaysDir * (wd.tireForce.x + wd.dragForce.x);
  m_rigidbody->AddForceAtPosition(longitudinal, point);
  m_rigidbody->AddForceAtPosition(lateral, sidewaysPoint);
  if (Collider* ground = wd.hit.collider) {
    Rigidbody* g = ground->attachedRigidbody();
    if (g && !g->isKinematic()) {
      g->AddForceAtPosition(-longitudinal, point);
      g->AddForceAtPosition(-lateral, sidewaysPoint);
    }
  }
}

Vector3 Torv_CarControllerV3::GetSidewaysForceAppPoint(const WheelData& wd, const Vector3& contactPoint) const {
  const NodeFrame frame = FrameOf(wd);
  Vector3 point = contactPoint + frame.up * (antiRoll * wd.forceDistance);
  if (wd.wheel.steer && wd.steerAngle != 0.0f && Mathf::Sign(wd.steerAngle) != Mathf::Sign(wd.tireSlip.x)) {
    point += frame.forward *
             ((m_vehicleFrame.frontPosition - m_vehicleFrame.rearPosition) * (handlingBias - 0.5f));
  }
  return point;
}

void Torv_CarControllerV3::UpdateWheelSleep(WheelData& wd) {
  const bool held =
      (wd.isBraking && wd.rawTireForce.y >= Mathf::Abs(wd.localRigForce.y) &&
       wd.rawTireForce.x >= Mathf::Abs(wd.localRigForce.x)) ||
      (m_usesHandbrake && handbrakeInput > 0.1f);
  const bool calm = wd.localVelocity.Magnitude() < sleepVelocity &&
                    static_cast<float>(Time::SinceStart()) - m_lastStrongImpactTime > 0.2f;
  wd.collider->motorTorque = calm && held ? 0.0f : kIdleMotorTorque;
}

float Torv_CarControllerV3::ComputeCombinedSlip(const Vector2& localVelocity, const Vector2& tireSlip) {
  const float speed = localVelocity.Magnitude();
  if (speed > 0.01f) {
    const float lateral = tireSlip.x * localVelocity.x / speed;
    return Mathf::Sqrt(lateral * lateral + tireSlip.y * tireSlip.y);
  }
  return tireSlip.Magnitude();
}

void Torv_CarControllerV3::ComputeExtendedTireData(WheelData& wd, float referenceDownforce) {
  wd.combinedTireSlip = ComputeCombinedSlip(wd.localVelocity, wd.tireSlip);
  wd.downforceRatio = wd.hit.force / referenceDownforce;
}

void Torv_CarControllerV3::ApplyAerodynamicForces(int groundedWheels) {
  const Vector3 v = m_rigidbody->velocity();
  const float v2 = v.SqrMagnitude();
  const Vector3 d = v.Normalized();
  const Vector3 local(0.0f, m_rigidbody->centerOfMass().y,
                      Mathf::Lerp(m_vehicleFrame.rearPosition, m_vehicleFrame.frontPosition, aeroBalance));
  const Vector3 point = m_rigidbody->position() + m_rigidbody->rotation() * local;
  if (aeroDrag != 0.0f) m_rigidbody->AddForceAtPosition(-d * (v2 * aeroDrag), point);
  if (groundedWheels > 0 && aeroDownforce != 0.0f) {
    const Quaternion rotation = m_rigidbody->rotation();
    const Vector3 up = rotation * Vector3::Up();
    const float along = Vector3::Dot(d, rotation * Vector3::Forward());
    m_rigidbody->AddForceAtPosition(up * (-along * v2 * aeroDownforce), point);
  }
}

// ------------------------------------------------------------------------------ contacts

void Torv_CarControllerV3::OnCollisionEnter(const Collision& collision) {
  if (collision.relativeVelocity.Magnitude() > 4.0f) m_lastStrongImpactTime = static_cast<float>(Time::SinceStart());
  if (processContacts) ProcessContacts(collision, true);
}

void Torv_CarControllerV3::OnCollisionStay(const Collision& collision) {
  if (processContacts) ProcessContacts(collision, false);
}

void Torv_CarControllerV3::ProcessContacts(const Collision& collision, bool isCollisionEnter) {
  if (!m_rigidbody) return;
  int impactCount = 0, dragCount = 0;
  Vector3 impactPosition, impactVelocity, dragPosition, dragVelocity;
  int impactHardness = 0, dragHardness = 0;
  const float relativeSpeed = collision.relativeVelocity.Magnitude();

  for (const ContactPoint& contact : collision.contacts) {
    const Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
    UpdateGroundMaterialCached(other ? other->sharedMaterial().get() : nullptr, m_lastImpactedMaterial,
                               m_impactedGroundMaterial);
    int h = 0;
    if (m_impactedGroundMaterial) {
      h = m_impactedGroundMaterial->surfaceType == GroundMaterial::SurfaceType::Hard ? 1 : -1;
    }
    Vector3 w = m_rigidbody->GetPointVelocity(contact.point);
    if (collision.rigidbody) w -= collision.rigidbody->GetPointVelocity(contact.point);
    const float wn = Vector3::Dot(w, contact.normal);
    if (wn < -impactThreeshold || (isCollisionEnter && relativeSpeed > impactMinSpeed)) {
      ++impactCount;
      impactPosition += contact.point;
      impactVelocity += collision.relativeVelocity;
      impactHardness += h;
    } else if (wn < impactThreeshold) {
      ++dragCount;
      dragPosition += contact.point;
      dragVelocity += w;
      dragHardness += h;
    }
  }

  if (impactCount > 0) {
    const float inv = 1.0f / static_cast<float>(impactCount);
    ++m_sumImpactCount;
    m_sumImpactPosition += m_transform->InverseTransformPoint(impactPosition * inv);
    m_sumImpactVelocity += m_transform->InverseTransformDirection(impactVelocity * inv);
    m_sumImpactHardness += impactHardness;
  }
  if (dragCount > 0) {
    const float inv = 1.0f / static_cast<float>(dragCount);
    UpdateDragState(m_transform->InverseTransformPoint(dragPosition * inv),
                    m_transform->InverseTransformDirection(dragVelocity * inv), dragHardness);
  }
}

void Torv_CarControllerV3::UpdateDragState(const Vector3& dragPosition, const Vector3& dragVelocity,
                                           int dragHardness) {
  const float dt = Time::DeltaTime();
  if (dragVelocity.SqrMagnitude() > 0.001f) {
    m_localDragPosition = Vector3::Lerp(m_localDragPosition, dragPosition, Mathf::Clamp01(10.0f * dt));
    m_localDragVelocity = Vector3::Lerp(m_localDragVelocity, dragVelocity, Mathf::Clamp01(20.0f * dt));
    m_localDragHardness = dragHardness;
  } else {
    m_localDragVelocity = Vector3::Lerp(m_localDragVelocity, Vector3::Zero(), Mathf::Clamp01(10.0f * dt));
  }
}

void Torv_CarControllerV3::HandleImpacts() {
  const float now = static_cast<float>(Time::SinceStart());
  if (now - m_lastImpactTime < impactInterval || m_sumImpactCount <= 0) return;
  const float inv = 1.0f / static_cast<float>(m_sumImpactCount);
  m_sumImpactPosition *= inv;
  m_sumImpactVelocity *= inv;
  if (onImpact.HasListeners()) {
    current = this;
    onImpact.Invoke();
    current = nullptr;
  }
  m_sumImpactCount = 0;
  m_sumImpactPosition = Vector3::Zero();
  m_sumImpactVelocity = Vector3::Zero();
  m_sumImpactHardness = 0;
  m_lastImpactTime = now + impactInterval * Random::Range(-impactIntervalRandom, impactIntervalRandom);
}

// ------------------------------------------------------------------------------ operations

void Torv_CarControllerV3::ResetVehicle() { PlaceUpright(kResetLift); }

void Torv_CarControllerV3::PlaceUpright(float lift) {
  if (!m_rigidbody) return;
  VehicleSafetyNet::Pose place{m_rigidbody->position(), m_rigidbody->rotation()};
  const VehicleSafetyNet::Pose& lastGood = m_safetyNet.LastGood();
  const bool inWorld = VehicleSafetyNet::Judge(place, m_rigidbody->velocity(),
                                               m_rigidbody->angularVelocity(),
                                               worldLimits) == VehicleSafetyNet::Verdict::Good;
  // Falling clear of the ground, a reset where the bus is would leave it falling.
  const bool fallenAway = m_airborne && place.position.y < lastGood.position.y - kFallenAwayDrop;
  if (!inWorld || fallenAway) place = lastGood;
  PlaceAtRest({place.position + Vector3::Up() * lift, VehicleSafetyNet::UprightAtHeading(place.rotation)});
}

// Both casts look past every collider moving with the bus's body, and past trigger volumes
// (stops, pickups), which are no obstacle to a view.
Vector3 Torv_CarControllerV3::RaycastOthers(const Vector3& from, const Vector3& to, uint32_t layerMask) {
  RaycastHit hit;
  if (Physics::Linecast(from, to, hit, layerMask, QueryTriggerInteraction::Ignore, OwnBody())) return hit.point;
  return to;
}

float Torv_CarControllerV3::SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                                                float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  if (Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask, QueryTriggerInteraction::Ignore,
                          OwnBody())) {
    return hit.distance;
  }
  return maxDistance;
}

const Rigidbody* Torv_CarControllerV3::OwnBody() const {
  // Before the first enable the body is not cached yet.
  return m_rigidbody ? m_rigidbody : GetComponent<Rigidbody>();
}

}  // namespace wh
