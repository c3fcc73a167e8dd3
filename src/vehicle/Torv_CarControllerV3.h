// The bus's physics controller: it uses the wheel colliders only as suspension and ground
// probes and computes every tyre, drive and brake force itself with a slip-speed tyre model.
// Inputs are four normalised values written by the vehicle input; there is no engine model.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"
#include "vehicle/CommonTools.h"
#include "vehicle/GroundMaterial.h"
#include "vehicle/ParameterlessEvent.h"
#include "vehicle/TireModel.h"
#include "vehicle/VehicleFrame.h"
#include "vehicle/VehicleSafetyNet.h"

namespace wh {

class MeshFilter;

class Collider;
class GroundMaterialManager;
class PhysicsWorld;
class PhysicMaterial;
class Rigidbody;
class WheelCollider;
struct Collision;

class Torv_CarControllerV3 : public Behaviour {
 public:
  enum class CenterOfMassMode { Transform = 0, Parametric = 1 };
  using BrakeMode = TireModel::BrakeMode;
  enum class UpdateRate { OnFrame = 0, OnPhysicsStep = 1, Disabled = 2 };
  enum class PositionMode { Accurate = 0, Fast = 1 };
  using OnImpact = ParameterlessEvent;

  struct Wheel {
    Ref<WheelCollider> wheelCollider;
    Ref<Transform> wheelTransform;
    Ref<Transform> caliperTransform;
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
  };

  struct WheelData {
    Wheel wheel;
    Ref<WheelCollider> collider;
    Transform* transform = nullptr;
    Vector3 origin;
    float forceDistance = 0.0f;
    float steerAngle = 0.0f;
    bool grounded = false;
    WheelHit hit;
    const GroundMaterial* groundMaterial = nullptr;
    float suspensionCompression = 0.0f;
    float downforce = 0.0f;
    Vector3 velocity;
    Vector2 localVelocity;
    Vector2 localRigForce;
    bool isBraking = false;
    float finalInput = 0.0f;
    Vector2 tireSlip;
    Vector2 tireForce;
    Vector2 dragForce;
    Vector2 rawTireForce;
    float angularVelocity = 0.0f;
    float angularPosition = 0.0f;
    // Identity of the ground material last resolved (compared, never dereferenced).
    const PhysicMaterial* lastPhysicMaterial = nullptr;
    RaycastHit rayHit;
    float positionRatio = 0.0f;
    bool isWheelChildOfCaliper = false;
    float combinedTireSlip = 0.0f;
    float downforceRatio = 0.0f;
  };

  static constexpr float RpmToW = 0.10471976f;
  static constexpr float WToRpm = 9.549296f;
  // The controller whose onImpact is being raised, otherwise null.
  static inline Torv_CarControllerV3* current = nullptr;

  Torv_CarControllerV3();
  ~Torv_CarControllerV3() override;

  // Settings (a bus's own values are set on its template).
  std::vector<Wheel> wheels;
  CenterOfMassMode centerOfMassMode = CenterOfMassMode::Parametric;
  float centerOfMassPosition = 0.5f;
  float centerOfMassHeightOffset = 0.0f;
  Ref<Transform> centerOfMassTransform;
  float maxSpeedForward = 27.78f;
  float maxSpeedReverse = 12.0f;
  float tireFriction = 1.0f;
  float rollingResistance = 0.05f;
  float antiRoll = 0.2f;
  float maxSteerAngle = 35.0f;
  float aeroDrag = 0.0f;
  float aeroDownforce = 1.0f;
  float driveBalance = 0.5f;
  float brakeBalance = 0.5f;
  float tireFrictionBalance = 0.5f;
  float aeroBalance = 0.5f;
  float handlingBias = 0.5f;
  float maxDriveForce = 2000.0f;
  float forceCurveShape = 0.5f;
  float maxDriveSlip = 4.0f;
  float driveForceToMaxSlip = 1000.0f;
  float maxBrakeForce = 3000.0f;
  float brakeForceToMaxSlip = 1000.0f;
  BrakeMode brakeMode = BrakeMode::Slip;
  float maxBrakeSlip = 2.0f;
  float maxBrakeRatio = 0.5f;
  BrakeMode handbrakeMode = BrakeMode::Slip;
  float maxHandbrakeSlip = 10.0f;
  float maxHandbrakeRatio = 1.0f;
  bool tractionControl = false;
  float tractionControlRatio = 1.0f;
  bool brakeAssist = false;
  float brakeAssistRatio = 1.0f;
  bool steeringLimit = false;
  float steeringLimitRatio = 0.5f;
  bool steeringAssist = true;
  float steeringAssistRatio = 0.5f;
  float steerInput = 0.0f;
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float handbrakeInput = 0.0f;
  UpdateRate wheelUpdateRate = UpdateRate::OnFrame;
  PositionMode wheelPositionMode = PositionMode::Accurate;
  float sleepVelocity = 0.2f;
  float defaultGroundGrip = 1.0f;
  float defaultGroundDrag = 0.0f;
  bool disallowRuntimeChanges = false;
  bool disableSteerAngleCorrection = false;
  // Draws contact lines in editing tools; nothing to draw in a build.
  bool showCollisionGizmos = false;
  bool processContacts = false;
  float impactThreeshold = 0.6f;
  float impactInterval = 0.2f;
  float impactIntervalRandom = 0.4f;
  float impactMinSpeed = 2.0f;
  bool computeExtendedTireData = false;
  OnImpact onImpact;
  // Where the world ends for this bus; beyond it (or with a non-finite state) the bus is put
  // back where it last stood on its wheels.
  VehicleSafetyNet::Limits worldLimits;

  // Runtime state other parts read or write directly.
  bool invertVisualWheelSpinDirection = false;
  Transform* m_transform = nullptr;
  Rigidbody* m_rigidbody = nullptr;
  std::string debugText;
  std::vector<WheelData> m_wheelData;
  float m_speed = 0.0f;
  float m_steerAngleInteriorSteer = 0.0f;
  bool m_paused = false;
  Vector3 m_sumImpactPosition;
  Vector3 m_sumImpactVelocity;
  Vector3 m_localDragPosition;
  Vector3 m_localDragVelocity;

  // Read by the input, audio, effects, camera and game flow.
  float speed() const { return m_speed; }
  float speedAngle() const { return m_speedAngle; }
  float steerAngle() const { return m_steerAngleInteriorSteer; }
  std::vector<WheelData>& wheelData() { return m_wheelData; }
  Vector3 localImpactPosition() const { return m_sumImpactPosition; }
  Vector3 localImpactVelocity() const { return m_sumImpactVelocity; }
  bool isHardImpact() const { return m_sumImpactHardness >= 0; }
  Vector3 localDragPosition() const { return m_localDragPosition; }
  Vector3 localDragVelocity() const { return m_localDragVelocity; }
  bool isHardDrag() const { return m_localDragHardness >= 0; }
  bool paused() const { return m_paused; }
  void SetPaused(bool paused);
  void SingleStep();
  Transform* cachedTransform() const { return m_transform; }
  Rigidbody* cachedBody() const { return m_rigidbody; }
  const VehicleFrame& vehicleFrame() const { return m_vehicleFrame; }
  // The steered wheels' angle (the cab wheel's is steerAngle()).
  float wheelSteerAngle() const { return m_steerAngle; }
  Rigidbody* referenceBody() const { return m_referenceBody.Get(); }
  const std::vector<Collider*>& ownColliders() const { return m_colliders; }
  // Impacts gathered since the last report, and whether a single step is still to run.
  int pendingImpactCount() const { return m_sumImpactCount; }
  int pendingImpactHardness() const { return m_sumImpactHardness; }
  bool singleStepPending() const { return m_singleFixedStep || m_singleUpdateStep; }

  // Upright at the current heading, 1.6 m up, at rest.
  void ResetVehicle();
  // Upright at the heading, `lift` metres above the bus's place, at rest. The place is where the
  // bus is, or where it last stood on its wheels when it is not in the world or has fallen
  // away from there; so a reset always ends at a finite pose.
  void PlaceUpright(float lift);
  const VehicleSafetyNet::Pose& LastGoodPose() const { return m_safetyNet.LastGood(); }
  // Casts that ignore the bus's own colliders: the hit point or `to`; the hit distance or
  // `maxDistance`.
  Vector3 RaycastOthers(const Vector3& from, const Vector3& to, uint32_t layerMask);
  float SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                            float maxDistance, uint32_t layerMask);

  // Set-up utilities for building a bus.
  // Puts each wheel collider on its wheel node (half a travel up) and sizes its radius from the
  // wheel's meshes; problems are logged per wheel.
  void FitWheelColliders();
  // The mesh's bounds with minimum and maximum scaled by the mesh node's overall scale.
  static Bounds GetScaledBounds(const MeshFilter& meshFilter);
  void FromTransformToParametricCoM();
  // Raises the slips, forces and speeds to their lower bounds.
  void ValidateSettings();
  VehicleFrame ComputeVehicleFrame() const;

  struct SteerAngles {
    float wheels = 0.0f;  // the steered wheels' angle, the steering limit applied
    float cab = 0.0f;     // the cab's steering wheel, which does not show the limit
  };
  // The steering angles for the settings and steer input at this speed and travel angle.
  SteerAngles SteerAnglesAt(float speed, float speedAngle) const;

  // Pieces of the per-step model other tools and tests run on their own.
  void ComputeSteerAngle();
  void UpdateSteering(WheelData& wd);
  void UpdateTransform(WheelData& wd, float deltaTime);
  float ComputeDriveForce(float demandedForce, float maxForce, bool grounded = true);
  Vector3 GetSidewaysForceAppPoint(const WheelData& wd, const Vector3& contactPoint) const;
  static float ComputeCombinedSlip(const Vector2& localVelocity, const Vector2& tireSlip);
  void UpdateDragState(const Vector3& dragPosition, const Vector3& dragVelocity, int dragHardness);
  void ProcessContacts(const Collision& collision, bool isCollisionEnter);
  void HandleImpacts();
  void AdjustSpring(WheelCollider& col) const;
  float GetWheelForceDistance(const WheelCollider& col) const;
  // The same for a node at `nodeWorldPosition` (avoids reading the node's pose again).
  float GetWheelForceDistance(const WheelCollider& col, const Vector3& nodeWorldPosition) const;
  void ConfigureCenterOfMass();
  // The body whose colliders the casts look past.
  const Rigidbody* OwnBody() const;

  // Front/rear factors of a bias setting for a wheel at position ratio p (1 front, 0 rear).
  static float Ramp(float bias, float p) { return TireModel::Ramp(bias, p); }
  static float Balance(float bias, float p) { return TireModel::Balance(bias, p); }

  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;

 protected:
  void OnEnable() override;

 private:
  // A non-zero motor torque keeps a wheel collider awake; 0 lets a held wheel sleep.
  static constexpr float kIdleMotorTorque = 0.00001f;

  // Runtime state of the controller's own.
  Ref<GroundMaterialManager> m_groundMaterialManager;
  Ref<Rigidbody> m_referenceBody;
  Ref<Rigidbody> m_referenceCandidate;
  int m_referenceCandidateCount = 0;
  float m_speedAngle = 0.0f;
  float m_steerAngle = 0.0f;
  bool m_usesHandbrake = false;
  BiasLerpContext m_forceBiasCtx;
  VehicleFrame m_vehicleFrame;
  bool m_singleFixedStep = false;
  bool m_singleUpdateStep = false;
  std::vector<Collider*> m_colliders;
  WheelFrictionCurve m_colliderFriction{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  int m_sumImpactCount = 0;
  int m_sumImpactHardness = 0;
  float m_lastImpactTime = 0.0f;
  int m_localDragHardness = 0;
  float m_lastStrongImpactTime = 0.0f;
  // Identity of the body-contact material last resolved (compared, never dereferenced).
  const PhysicMaterial* m_lastImpactedMaterial = nullptr;
  const GroundMaterial* m_impactedGroundMaterial = nullptr;

  TireModel::Settings TireSettings() const;
  // Gravity of the world the bus is in (the world is looked up once, when enabled).
  Vector3 Gravity() const;
  void UpdateSuspension(WheelData& wd);
  void UpdateLocalFrame(WheelData& wd);
  void UpdateGroundMaterial(WheelData& wd);
  void ComputeTireForces(WheelData& wd);
  void ApplyTireForces(WheelData& wd);
  void UpdateWheelSleep(WheelData& wd);
  void ComputeExtendedTireData(WheelData& wd, float referenceDownforce);
  void UpdateGroundMaterialCached(const PhysicMaterial* colliderMaterial,
                                  const PhysicMaterial*& cachedMaterial,
                                  const GroundMaterial*& groundMaterial);
  void ConfigureWheelCollider(WheelCollider& col);
  void AdjustSpring(WheelCollider& col, float sprungMass, float gravityY) const;
  // The force distance for a node at `nodeHeight` in bus coordinates.
  float ForceDistanceAt(const WheelCollider& col, float nodeHeight) const;
  // Puts a bus whose state is non-finite or out of the world back at its last good pose;
  // returns whether it had to.
  bool ContainBody();
  void RememberGoodPose(int standingWheels);
  // Teleports the body to the pose at rest and forgets the wheels' spin and slip.
  void PlaceAtRest(const VehicleSafetyNet::Pose& pose);
  void ComputeSpeed();
  void ApplyAerodynamicForces(int groundedWheels);
  // Forces on the bus during the physics step. On an awake body they are summed, with their
  // moments about the centre of mass, and given to the body once at the end of the step (the
  // same sums the body would make, for a fraction of the calls); a sleeping body gets each one
  // so that it wakes as it would.
  void BeginBusForces();
  void AddBusForce(const Vector3& force, const Vector3& worldPoint);
  void EndBusForces();
  // Bus-coordinate position of a node (the controller's own node is the bus).
  Vector3 BusPoint(const Vector3& world) const;

  // World pose of a wheel collider's node, taken once per wheel and step: the node sits a few
  // levels down the bus, and every pose read would walk up to the root.
  struct NodeFrame {
    Vector3 position;
    Quaternion rotation;
    Vector3 up;
    Vector3 forward;
    Vector3 busPosition;  // the node's place in bus coordinates (step frames only)
  };
  static NodeFrame MakeNodeFrame(const Transform& node);
  // The same for the physics step, from the bus's pose at the step's start.
  NodeFrame MakeStepFrame(const Transform& node) const;
  // The step's frame of the wheel inside the physics step, otherwise the node's pose now.
  const NodeFrame& FrameOf(const WheelData& wd) const;

  // A fresh material that no collider holds, so the first contact always resolves its ground.
  std::shared_ptr<PhysicMaterial> m_unresolvedMaterial;
  // The frame of the wheel the physics step is working on; null outside it.
  const NodeFrame* m_stepFrame = nullptr;
  // Where FrameOf builds a frame outside the step, and the step the frame of its wheel.
  mutable NodeFrame m_currentFrame;
  PhysicsWorld* m_physicsWorld = nullptr;
  // Read once at the start of each physics step. The body's pose and velocity are as the step
  // found them (forces added during the step move nothing until the world steps) and were
  // judged good by ContainBody; the bus node's pose is what each wheel's frame is built from.
  VehicleSafetyNet::Pose m_stepPose;
  Vector3 m_stepVelocity;
  Vector3 m_stepBusPosition;
  Quaternion m_stepBusRotation;
  Vector3 m_stepGravity;
  float m_stepDeltaTime = 0.0f;
  float m_stepSinceStart = 0.0f;
  TireModel::Settings m_stepTireSettings;
  // The sprung mass of the wheel being stepped, read once (the world recomputes the shares
  // whenever they are asked for).
  float m_stepSprungMass = 0.0f;
  // The step's forces on an awake bus, summed (see BeginBusForces).
  bool m_sumBusForces = false;
  Vector3 m_busForceCentre;
  Vector3 m_busForceSum;
  Vector3 m_busTorqueSum;
  VehicleSafetyNet m_safetyNet;
  bool m_airborne = false;
};

}  // namespace wh
