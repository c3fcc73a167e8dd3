// The bus controller: set-up, frame, steering, wheel meshes and the order of the physics step;
// the per-wheel step, contacts, recovery and editing utilities have files of their own.
#include "vehicle/Torv_CarControllerV3.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {

namespace {

// How far beyond its travel a wheel's contact may lie and still be the ground under it.
constexpr float kStandingReach = 0.5f;
constexpr uint32_t kAllButIgnoreRaycast = ~(1u << Layers::kIgnoreRaycast);

// Returns the first manager on an active object, in the engine's object order, or null. OnEnable
// caches the result, so a manager that appears later is picked up only when the bus is enabled
// again.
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

// Needs m_transform, which OnEnable sets first; ComputeVehicleFrame goes through the component's
// own transform instead.
Vector3 Torv_CarControllerV3::BusPoint(const Vector3& world) const {
  return m_transform->InverseTransformPoint(world);
}

// ------------------------------------------------------------------------------ set-up

void Torv_CarControllerV3::OnEnable() {
  m_transform = transform;
  m_rigidbody = GetComponent<Rigidbody>();
  m_physicsWorld = Engine::Current().GetSystem<PhysicsWorld>();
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

  // The order matters: the parametric centre of mass is built from the vehicle frame, and the
  // wheels' force distances below read the height of the centre of mass.
  m_vehicleFrame = ComputeVehicleFrame();
  ConfigureCenterOfMass();
  m_safetyNet.Start({m_rigidbody->position(), m_rigidbody->rotation()});

  m_usesHandbrake = false;
  m_wheelData.assign(wheels.size(), WheelData{});
  // Created once and kept over later enables. Each wheel, and the last impact, start out pointing
  // at it instead of at null.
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
          "{} (Torv_CarControllerV3): caliper ({}) should not be child of wheel ({}).\nVisual "
          "issues "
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
    // Must come before the force distance, which depends on the spring's target position set here.
    AdjustSpring(*col);
    wd.forceDistance = GetWheelForceDistance(*col);
    const float forward = BusPoint(col->transform->TransformPoint(col->center)).z;
    // The ratio is a plain front or rear switch, with no values between: a wheel exactly at the
    // middle point counts as front. UpdateSteering reads it to pick the steering direction.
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

// Wheels without a collider are left out, because OnEnable calls this before it checks the list
// for missing ones.
VehicleFrame Torv_CarControllerV3::ComputeVehicleFrame() const {
  std::vector<Vector3> centres;
  centres.reserve(wheels.size());
  for (const Wheel& wheel : wheels) {
    const WheelCollider* col = wheel.wheelCollider.Get();
    if (!col) continue;
    centres.push_back(
        transform->InverseTransformPoint(col->transform->TransformPoint(col->center)));
  }
  return VehicleFrame::FromWheelPositions(centres);
}

// Parametric mode slides the centre between the rear and front axle positions: with the rear at
// -3, the front at 3 and a position of 0.25 it lies at z = -1.5. In the other mode a missing
// marker leaves the body's present centre as it is.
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
  AdjustSpring(col, col.sprungMass(), Gravity().y);
}

// Finds how far the spring is pressed at rest under its share of the weight, as a fraction of the
// travel. For 1000 kg, gravity -9.81, a rate of 50000 and 0.3 m of travel, that is 9810 / 50000 /
// 0.3 = 0.654. The rate is raised to at least weight / travel, here 32700, the softest spring that
// still carries the load within its travel; the clamped target of 1 then matches it.
void Torv_CarControllerV3::AdjustSpring(WheelCollider& col, float sprungMass,
                                        float gravityY) const {
  if (!col.IsEnabled() || col.suspensionDistance <= 0.0f) return;
  const float weight = -(sprungMass * gravityY);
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

Torv_CarControllerV3::NodeFrame Torv_CarControllerV3::MakeStepFrame(const Transform& node) const {
  // The same products, in the same order, as the node's own pose reads, with the bus's part
  // taken from the step's start; the node's place in the bus comes on the way.
  constexpr int kMaxDepth = 8;
  const Transform* chain[kMaxDepth];
  int depth = 0;
  const Transform* t = &node;
  for (; t && t != m_transform && depth < kMaxDepth; t = t->Parent()) chain[depth++] = t;
  // The step's bus pose is a local one and equals the world pose only while the bus has no parent.
  // With a parent, with a node outside the bus or with one more than kMaxDepth levels down, the
  // node's live pose is read instead.
  if (t != m_transform || m_transform->Parent()) {
    NodeFrame frame = MakeNodeFrame(node);
    frame.busPosition = BusPoint(frame.position);
    return frame;
  }
  NodeFrame frame;
  Vector3 p = node.LocalPosition();
  // The node's local position is already in its parent's space, so the walk starts at index 1.
  // Each ancestor scales, rotates and shifts the point into the next space up, which ends in the
  // bus's own space.
  for (int i = 1; i < depth; ++i) {
    const Transform& a = *chain[i];
    p = a.LocalRotation() * Vector3::Scale(a.LocalScale(), p) + a.LocalPosition();
  }
  frame.busPosition = p;
  frame.position =
      m_stepBusRotation * Vector3::Scale(m_transform->LocalScale(), p) + m_stepBusPosition;
  Quaternion r = m_stepBusRotation;
  // Rotations are multiplied from the bus downwards, so the chain is read backwards, ending with
  // the node itself.
  for (int i = depth - 1; i >= 0; --i) r = r * chain[i]->LocalRotation();
  frame.rotation = r;
  frame.up = r * Vector3::Up();
  frame.forward = r * Vector3::Forward();
  return frame;
}

// During a wheel's step this hands out the frame built for that wheel. Otherwise it overwrites
// m_currentFrame with the node's live pose, so a returned reference is good only until the next
// call, and busPosition is not filled in.
const Torv_CarControllerV3::NodeFrame& Torv_CarControllerV3::FrameOf(const WheelData& wd) const {
  if (m_stepFrame) return *m_stepFrame;
  m_currentFrame = MakeNodeFrame(*wd.collider->transform);
  return m_currentFrame;
}

Vector3 Torv_CarControllerV3::Gravity() const {
  return m_physicsWorld ? m_physicsWorld->gravity() : Physics::gravity();
}

float Torv_CarControllerV3::GetWheelForceDistance(const WheelCollider& col) const {
  return GetWheelForceDistance(col, col.transform->Position());
}

float Torv_CarControllerV3::GetWheelForceDistance(const WheelCollider& col,
                                                  const Vector3& nodeWorldPosition) const {
  return ForceDistanceAt(col, BusPoint(nodeWorldPosition).y);
}

// Height of the centre of mass above the tyre's contact, along the bus's up axis, with the spring
// at its target. With radius 0.5, centre of mass at 0.8, node at 0.9, travel 0.3 and target 0.5 it
// is 0.5 - 0.1 + 0.15 = 0.55.
float Torv_CarControllerV3::ForceDistanceAt(const WheelCollider& col, float nodeHeight) const {
  const float comHeight = m_rigidbody ? m_rigidbody->centerOfMass().y : 0.0f;
  return col.radius + (comHeight - nodeHeight) +
         col.suspensionDistance * (1.0f - col.suspensionSpring.targetPosition);
}

// Zero stiffness takes away the collider's own friction. The tyre forces come from
// ComputeTireForces and ApplyTireForces instead, and friction left on here would add to them.
void Torv_CarControllerV3::ConfigureWheelCollider(WheelCollider& col) {
  m_colliderFriction.stiffness = 0.0f;
  col.sidewaysFriction = m_colliderFriction;
  col.forwardFriction = m_colliderFriction;
  col.motorTorque = kIdleMotorTorque;
}

// ------------------------------------------------------------------------------ pause

void Torv_CarControllerV3::SetPaused(bool paused) {
  if (paused == m_paused) return;
  // A single step still pending is dropped on each change, so it cannot run by itself at a later
  // pause.
  m_singleFixedStep = false;
  m_singleUpdateStep = false;
  m_paused = paused;
}

// Arms one physics step and one frame. A further request is ignored until both have been used up,
// so calls do not queue.
void Torv_CarControllerV3::SingleStep() {
  if (m_paused && !m_singleFixedStep && !m_singleUpdateStep) {
    m_singleFixedStep = true;
    m_singleUpdateStep = true;
  }
}

// ------------------------------------------------------------------------------ per frame

void Torv_CarControllerV3::Update() {
  if (m_paused) {
    // The frame waits until FixedUpdate has used its flag, so that a single step shows the wheels
    // after the physics step and not before it.
    if (m_singleFixedStep || !m_singleUpdateStep) return;
    m_singleUpdateStep = false;
  }
  // Disabled still steers the colliders and only leaves the wheel meshes alone. Physics-step
  // updates in Fast mode are done by FixedUpdate; the same rate in another position mode is
  // handled here, once a frame.
  if (wheelUpdateRate == UpdateRate::Disabled) {
    ComputeSteerAngle();
    for (WheelData& wd : m_wheelData) UpdateSteering(wd);
  } else if (!(wheelUpdateRate == UpdateRate::OnPhysicsStep &&
               wheelPositionMode == PositionMode::Fast)) {
    ComputeSteerAngle();
    // In a paused single step the wheels turn by one physics step, whatever time the frame took.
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
  // Fades the limit and the assist in between speeds 0.1 and 3. Below that, and in reverse, it is
  // zero and the driver has the full lock.
  const float k = Mathf::InverseLerp(0.1f, 3.0f, speed);
  const float a = maxSteerAngle * steerInput;
  float limited = a;
  if (steeringLimit) {
    const float denominator = k * speed * steeringLimitRatio;
    const float quotient = denominator > 0.0f ? 3.0f / denominator : Mathf::kInfinity;
    // At speed 10 and ratio 0.5 the quotient is 3 / 5 = 0.6 and the lock about 36.9 degrees. A
    // zero denominator gives infinity, clamped to 1, thus 90 degrees, which the next line cuts to
    // maxSteerAngle.
    float lock = std::asin(Mathf::Clamp01(quotient)) * Mathf::kRad2Deg;
    // The lock is never tighter than the current slide angle, so the driver can still point the
    // wheels along the motion in a skid.
    lock = Mathf::Min(maxSteerAngle, Mathf::Max(lock, Mathf::Abs(speedAngle)));
    limited = Mathf::Clamp(a, -lock, lock);
  }
  float assist = 0.0f;
  if (steeringAssist) {
    // Steers towards the direction of travel, starting at a slide of 2 degrees and at full share
    // from 3. A slide of 10 degrees with ratio 0.5 and k at 1 adds 5 degrees.
    assist = Mathf::InverseLerp(2.0f, 3.0f, Mathf::Abs(speedAngle)) * k * speedAngle *
             steeringAssistRatio;
  }
  // The first angle respects the speed limit and the second follows the raw input; both get the
  // assist and are held within maxSteerAngle.
  return {Mathf::Clamp(limited + assist, -maxSteerAngle, maxSteerAngle),
          Mathf::Clamp(a + assist, -maxSteerAngle, maxSteerAngle)};
}

void Torv_CarControllerV3::UpdateSteering(WheelData& wd) {
  if (wd.wheel.steer) {
    // Rear steered wheels turn against the front ones, which tightens the turn.
    wd.steerAngle = wd.positionRatio < 0.5f ? -m_steerAngle : m_steerAngle;
  } else {
    wd.steerAngle = 0.0f;
  }
  WheelCollider* col = wd.collider.Get();
  if (!col) return;
  float angle = wd.steerAngle;
  if (!disableSteerAngleCorrection) {
    // Each pose is read once: every read walks up the bus's hierarchy.
    const Quaternion nodeRotation = col->transform->Rotation();
    const Vector3 up = nodeRotation * Vector3::Up();
    Vector3 forward = Quaternion::AngleAxis(angle, up) * (nodeRotation * Vector3::Forward());
    const Quaternion busRotation = m_transform->Rotation();
    const Vector3 busUp = busRotation * Vector3::Up();
    // Taking out the part along the bus's up axis lays the heading flat in the bus's plane, so a
    // tilted collider node still yields a true steering angle relative to the bus. Vector3::Angle
    // has no sign, so the side comes from the bus's right axis.
    forward = forward - busUp * Vector3::Dot(forward, busUp);
    angle = Vector3::Angle(busRotation * Vector3::Forward(), forward) *
            Mathf::Sign(Vector3::Dot(forward, busRotation * Vector3::Right()));
  }
  // Only the collider gets the corrected angle. wd.steerAngle stays uncorrected, because
  // UpdateTransform applies it on top of the node's rotation, which already holds the tilt.
  col->steerAngle = angle;
}

void Torv_CarControllerV3::UpdateTransform(WheelData& wd, float deltaTime) {
  Transform* wheelNode = wd.wheel.wheelTransform.Get();
  Transform* caliperNode = wd.wheel.caliperTransform.Get();
  // With nothing to draw, the contact is still copied to rayHit, but the spin angle does not
  // advance.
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
  // Wrapping at a full turn keeps the angle small, so float precision does not fade on a long
  // drive. fmod keeps the sign, so backward spin gives negative angles.
  wd.angularPosition =
      std::fmod(wd.angularPosition + (invertVisualWheelSpinDirection ? -increment : increment),
                2.0f * Mathf::kPi);

  const Transform& node = *col->transform;
  const Quaternion nodeRotation = node.Rotation();
  const Vector3 up = nodeRotation * Vector3::Up();
  const float r = col->radius;
  const float travel = col->suspensionDistance;
  // Derives the drop from the physics contact, without a ray. The extra 0.05 r sinks the drawn
  // tyre slightly into the ground: travel 0.3, compression 0.5 and radius 0.5 give 0.15 + 0.025 =
  // 0.175. The ray branch agrees, as a hit at 0.65 gives 0.65 - 0.475 = 0.175.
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
    if (Physics::Raycast(origin, -up, hit, travel + r, kAllButIgnoreRaycast,
                         QueryTriggerInteraction::UseGlobal,
                         interpolated ? m_rigidbody : nullptr)) {
      const int hitLayer = hit.collider ? hit.collider->gameObject->layer : 0;
      // The ray's mask excludes just one layer, so it can strike things the wheel collider passes
      // through. Such a hit says nothing about the wheel's height, and the physics contact is
      // used.
      if (Physics::GetIgnoreLayerCollision(hitLayer, col->gameObject->layer)) {
        drop = fastDrop();
      } else {
        wd.rayHit = hit;
        drop = hit.distance - 0.95f * r;
      }
    } else {
      // No ground within reach: the wheel hangs at full travel, and rayHit keeps its earlier
      // value.
      drop = travel + 0.05f * r;
    }
  }
  const Vector3 centre = node.Position() - up * drop;
  const Quaternion steer = Quaternion::AngleAxis(wd.steerAngle, Vector3::Up());
  if (caliperNode) {
    caliperNode->gameObject->SetActive(true);
    caliperNode->SetPositionAndRotation(centre, nodeRotation * steer);
  }
  if (wheelNode) {
    wheelNode->gameObject->SetActive(true);
    const float spin = wd.angularPosition * Mathf::kRad2Deg;
    // A wheel under its caliper inherits place and steering from it, so only the spin is set;
    // applying the steering here too would turn it twice.
    if (wd.isWheelChildOfCaliper) {
      wheelNode->SetLocalRotation(Quaternion::AngleAxis(spin, Vector3::Right()));
    } else {
      wheelNode->SetPositionAndRotation(
          centre, nodeRotation * Quaternion::Euler(spin, wd.steerAngle, 0.0f));
    }
  }
}

// ------------------------------------------------------------------------------ per physics step

void Torv_CarControllerV3::FixedUpdate() {
  // The state the last physics step left is checked before anything reads it.
  if (m_rigidbody && ContainBody()) return;
  // The pause check comes after ContainBody, so the body is watched while paused as well.
  if (m_paused) {
    if (!m_singleFixedStep) return;
    m_singleFixedStep = false;
  }
  if (!m_rigidbody) return;
  if (!disallowRuntimeChanges) {
    const Vector3 centerOfMass = m_rigidbody->centerOfMass();
    ConfigureCenterOfMass();
    // A moved centre of mass may move what the body reports; the step reads it again.
    if (m_rigidbody->centerOfMass() != centerOfMass) {
      m_stepPose = {m_rigidbody->position(), m_rigidbody->rotation()};
      m_stepVelocity = m_rigidbody->velocity();
    }
  }

  throttleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
  brakeInput = Mathf::Clamp01(brakeInput);
  handbrakeInput = Mathf::Clamp01(handbrakeInput);

  // Takes a strict majority of the count gathered since the last step's reset: 3 of 4 wheels, or 4
  // of 6. Without one the earlier reference body stays. This must precede ComputeSpeed, which
  // subtracts that body's velocity.
  if (m_referenceCandidateCount > static_cast<int>(m_wheelData.size()) / 2) {
    m_referenceBody = m_referenceCandidate;
  }
  ComputeSpeed();
  // Gravity, pose, settings and times are read once here, so that all wheels of the step work from
  // the same values. MakeStepFrame relies on the bus pose stored here.
  m_stepGravity = Gravity();
  m_stepBusPosition = m_transform->LocalPosition();
  m_stepBusRotation = m_transform->LocalRotation();
  m_stepTireSettings = TireSettings();
  m_stepDeltaTime = Time::DeltaTime();
  m_stepSinceStart = static_cast<float>(Time::SinceStart());

  // An even share of the weight per wheel: 12000 kg at 9.81 on 6 wheels gives 19620. The check for
  // an empty list avoids a division by zero.
  const float referenceDownforce =
      computeExtendedTireData && !m_wheelData.empty()
          ? m_rigidbody->mass() * m_stepGravity.Magnitude() / static_cast<float>(m_wheelData.size())
          : 1.0f;

  m_referenceCandidateCount = 0;
  const bool stepWheels =
      wheelUpdateRate == UpdateRate::OnPhysicsStep && wheelPositionMode == PositionMode::Fast;
  if (stepWheels) ComputeSteerAngle();

  const float dt = m_stepDeltaTime;
  int grounded = 0;
  int standing = 0;
  BeginBusForces();
  for (WheelData& wd : m_wheelData) {
    WheelCollider* col = wd.collider.Get();
    if (!col) continue;
    m_stepSprungMass = col->sprungMass();
    if (!disallowRuntimeChanges) AdjustSpring(*col, m_stepSprungMass, m_stepGravity.y);
    if (stepWheels) UpdateSteering(wd);
    m_currentFrame = MakeStepFrame(*col->transform);
    // From here until the reset below, FrameOf returns this wheel's frame. Without the reset,
    // later calls would get the last wheel's frame in place of their own.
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
    if (wd.grounded && Vector3::Distance(wd.hit.point, wd.origin) <
                           kStandingReach + col->radius + col->suspensionDistance) {
      // With radius 0.5 and travel 0.3 the contact must lie less than 1.3 from the wheel's origin.
      // RememberGoodPose gets this stricter count; the aerodynamics get the plain grounded one.
      ++standing;
    }
  }

  ApplyAerodynamicForces(grounded);
  EndBusForces();
  if (processContacts) HandleImpacts();
  RememberGoodPose(standing);
}

void Torv_CarControllerV3::ComputeSpeed() {
  Vector3 v = m_stepVelocity;
  if (Rigidbody* reference = m_referenceBody.Get()) v -= reference->velocity();
  const Quaternion& rotation = m_stepPose.rotation;
  const Vector3 forward = rotation * Vector3::Forward();
  m_speed = Vector3::Dot(v, forward);
  m_speedAngle =
      Vector3::Angle(v, forward) * Mathf::Sign(Vector3::Dot(v, rotation * Vector3::Right()));
}

// Both forces grow with the square of the speed and act at the height of the centre of mass, at a
// point set between the axles by aeroBalance. At speed 20 a drag factor of 2 gives 800. Downforce
// needs a wheel on the ground and scales with the cosine between travel and nose, so a pure
// sideways slide gives none.
void Torv_CarControllerV3::ApplyAerodynamicForces(int groundedWheels) {
  const Vector3 v = m_stepVelocity;
  const float v2 = v.SqrMagnitude();
  const Vector3 d = v.Normalized();
  const Quaternion& rotation = m_stepPose.rotation;
  const Vector3 local(
      0.0f, m_rigidbody->centerOfMass().y,
      Mathf::Lerp(m_vehicleFrame.rearPosition, m_vehicleFrame.frontPosition, aeroBalance));
  const Vector3 point = m_stepPose.position + rotation * local;
  if (aeroDrag != 0.0f) AddBusForce(-d * (v2 * aeroDrag), point);
  if (groundedWheels > 0 && aeroDownforce != 0.0f) {
    const Vector3 up = rotation * Vector3::Up();
    const float along = Vector3::Dot(d, rotation * Vector3::Forward());
    AddBusForce(up * (-along * v2 * aeroDownforce), point);
  }
}

// ------------------------------------------------------------------------------ operations

Vector3 Torv_CarControllerV3::RaycastOthers(const Vector3& from, const Vector3& to,
                                            uint32_t layerMask) {
  RaycastHit hit;
  // The bus's own body and triggers are skipped. A miss returns the end point, so callers cannot
  // tell it from a hit exactly there.
  if (Physics::Linecast(from, to, hit, layerMask, QueryTriggerInteraction::Ignore, OwnBody()))
    return hit.point;
  return to;
}

float Torv_CarControllerV3::SphereRaycastOthers(const Vector3& origin, const Vector3& direction,
                                                float radius, float maxDistance,
                                                uint32_t layerMask) {
  RaycastHit hit;
  // As with the line test, a miss looks like a hit at the far end, here maxDistance.
  if (Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                          QueryTriggerInteraction::Ignore, OwnBody())) {
    return hit.distance;
  }
  return maxDistance;
}

const Rigidbody* Torv_CarControllerV3::OwnBody() const {
  // Before the first enable the body is not cached yet.
  return m_rigidbody ? m_rigidbody : GetComponent<Rigidbody>();
}

}  // namespace wh
