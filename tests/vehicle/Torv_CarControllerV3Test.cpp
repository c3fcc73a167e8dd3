// The bus controller: set-up and its log texts, frame and position ratios, springs, steering,
// the tyre model's branches on hand-made wheel records, and whole-vehicle behaviour on the
// physics world (moving platform, impacts, pause).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "vehicle/GroundMaterialManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using Controller = Torv_CarControllerV3;
using vehicle_test::MakeGround;
using vehicle_test::TestBus;

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  // A controller off any physics: it disables itself at set-up (no body, no wheels), which
  // leaves its formulas to be driven by hand.
  Controller* Bare() {
    GameObject* o = GameObject::Create("Bare");
    return o->AddComponent<Controller>();
  }
  Engine engine_;
};

// ------------------------------------------------------------------ set-up

TEST_F(ControllerTest, SetUpRefusesEmptyWheelListsAndMissingColliders) {
  LogCapture log;
  Controller* noWheels = nullptr;
  Controller* holey = nullptr;
  {
    Engine::WakeDeferral together(engine_);
    GameObject* a = GameObject::Create("NoWheels");
    a->AddComponent<Rigidbody>();
    noWheels = a->AddComponent<Controller>();
    GameObject* b = GameObject::Create("Holey");
    b->AddComponent<Rigidbody>();
    holey = b->AddComponent<Controller>();
    holey->wheels.resize(2);  // no wheel collider in either
  }
  EXPECT_FALSE(noWheels->IsEnabled());
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "NoWheels: the wheel list is empty. The component is disabled."));
  EXPECT_FALSE(holey->IsEnabled());
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "Holey: a wheel collider is missing from the wheel list. The component is disabled."));
}

TEST_F(ControllerTest, CaliperUnderTheWheelIsWarnedAndWheelUnderCaliperIsNoted) {
  MakeGround();
  LogCapture log;
  std::unique_ptr<TestBus> bus;
  {
    Engine::WakeDeferral outer(engine_);
    bus = std::make_unique<TestBus>();
    GameObject* wheelMesh = GameObject::Create("Tyre", bus->root->transform);
    GameObject* caliper = GameObject::Create("Caliper", wheelMesh->transform);
    bus->controller->wheels[0].wheelTransform = wheelMesh->transform;
    bus->controller->wheels[0].caliperTransform = caliper->transform;
    GameObject* caliper2 = GameObject::Create("Caliper2", bus->root->transform);
    GameObject* wheelMesh2 = GameObject::Create("Tyre2", caliper2->transform);
    bus->controller->wheels[1].wheelTransform = wheelMesh2->transform;
    bus->controller->wheels[1].caliperTransform = caliper2->transform;
  }
  EXPECT_TRUE(log.Contains(
      LogLevel::Warning,
      "TestBus (Torv_CarControllerV3): caliper (Caliper) should not be child of wheel (Tyre).\n"
      "Visual issues will surely appear. Either make wheel child of caliper, or put both "
      "at the same level (siblings)."));
  EXPECT_EQ(log.Count("should not be child of wheel"), 1);
  EXPECT_FALSE(bus->controller->m_wheelData[0].isWheelChildOfCaliper);
  EXPECT_TRUE(bus->controller->m_wheelData[1].isWheelChildOfCaliper);
  EXPECT_TRUE(bus->controller->IsEnabled());
}

TEST_F(ControllerTest, SetUpConfiguresBodyCollidersAndWheelColliders) {
  MakeGround();
  TestBus bus;
  GameObject* trigger = GameObject::Create("Trigger", bus.root->transform);
  trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
  bus.controller->SetEnabled(false);
  bus.controller->SetEnabled(true);
  Controller& c = *bus.controller;
  EXPECT_FLOAT_EQ(bus.body->maxAngularVelocity(), 14.0f);
  EXPECT_FLOAT_EQ(bus.body->maxDepenetrationVelocity(), 8.0f);
  ASSERT_EQ(c.ownColliders().size(), 1u);  // the chassis: no trigger, no wheel collider
  for (WheelCollider* w : bus.wheels) {
    EXPECT_EQ(w->forwardFriction.stiffness, 0.0f);
    EXPECT_EQ(w->sidewaysFriction.stiffness, 0.0f);
    EXPECT_FLOAT_EQ(w->motorTorque, 0.00001f);
    EXPECT_FLOAT_EQ(w->substepSpeedThreshold(), 1000.0f);
    EXPECT_EQ(w->substepsBelowThreshold(), 1);
    EXPECT_EQ(w->substepsAboveThreshold(), 1);
  }
  // Parametric centre of mass: halfway between the axles at the wheel-centre height.
  EXPECT_NEAR(bus.body->centerOfMass().z, 0.0f, 1e-5f);
  EXPECT_NEAR(bus.body->centerOfMass().y, 0.5f, 1e-5f);
  c.centerOfMassPosition = 1.0f;
  c.centerOfMassHeightOffset = 0.3f;
  c.ConfigureCenterOfMass();
  EXPECT_NEAR(bus.body->centerOfMass().z, 1.5f, 1e-5f);
  EXPECT_NEAR(bus.body->centerOfMass().y, 0.8f, 1e-5f);
  // Beyond the axles it stays on them.
  c.centerOfMassPosition = 1.8f;
  c.ConfigureCenterOfMass();
  EXPECT_NEAR(bus.body->centerOfMass().z, 1.5f, 1e-5f);
  c.centerOfMassPosition = -0.5f;
  c.ConfigureCenterOfMass();
  EXPECT_NEAR(bus.body->centerOfMass().z, -1.5f, 1e-5f);
}

// ------------------------------------------------------------------ frame

TEST_F(ControllerTest, PositionRatiosAndBalancesOfWheelsOnOneLine) {
  MakeGround();
  TestBus twoAxles;
  EXPECT_EQ(twoAxles.controller->m_wheelData[0].positionRatio, 1.0f);
  EXPECT_EQ(twoAxles.controller->m_wheelData[3].positionRatio, 0.0f);

  // Three "axles" at one forward coordinate that is not exact in binary.
  TestBus line({20.0f, 0.0f, 0.0f}, {2.9f, 2.9f, 2.9f});
  const Controller& c = *line.controller;
  EXPECT_EQ(c.vehicleFrame().rearPosition, c.vehicleFrame().frontPosition);
  for (const auto& wd : c.m_wheelData) {
    EXPECT_EQ(wd.positionRatio, 1.0f);
    // With biases of 1 every wheel gets the front share (a rear wheel would get 0).
    EXPECT_FLOAT_EQ(Controller::Ramp(1.0f, wd.positionRatio), 1.0f);
    EXPECT_FLOAT_EQ(Controller::Balance(1.0f, wd.positionRatio), 2.0f);
  }
  EXPECT_FLOAT_EQ(Controller::Ramp(1.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Controller::Balance(1.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Controller::Ramp(0.5f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Controller::Balance(0.5f, 1.0f), 1.0f);
}

TEST_F(ControllerTest, SoftSpringsAreStiffenedButAimAtTheirSofterRate) {
  MakeGround();
  TestBus bus;
  engine_.RunFrames(3);  // the world shares the mass among the wheels
  WheelCollider& w = *bus.wheels[0];
  const float weight = w.sprungMass() * -Physics::gravity().y;
  ASSERT_GT(weight, 1000.0f);
  struct Case {
    float rate;
    float expectedTarget;
    float expectedRate;
  };
  const float travel = w.suspensionDistance;
  const Case cases[] = {
      {weight / travel * 4.0f, 0.25f, weight / travel * 4.0f},  // stiff: only the target moves
      {weight / travel * 0.5f, 1.0f, weight / travel},  // soft: raised; target from the soft rate
  };
  for (const Case& c : cases) {
    w.suspensionSpring.spring = c.rate;
    w.suspensionSpring.damper = 777.0f;
    bus.controller->AdjustSpring(w);
    EXPECT_NEAR(w.suspensionSpring.targetPosition, c.expectedTarget, 1e-4f);
    EXPECT_NEAR(w.suspensionSpring.spring, c.expectedRate, c.expectedRate * 1e-5f);
    EXPECT_EQ(w.suspensionSpring.damper, 777.0f);
  }
  // The force distance: radius + (centre-of-mass height - node height) + unused travel.
  EXPECT_NEAR(bus.controller->GetWheelForceDistance(w),
              w.radius + (bus.body->centerOfMass().y - 0.5f) +
                  travel * (1.0f - w.suspensionSpring.targetPosition),
              1e-5f);
}

// ------------------------------------------------------------------ steering

TEST_F(ControllerTest, SteerAngleLimitAssistAndCabWheel) {
  struct Case {
    const char* name;
    bool limit;
    float speed, speedAngle, steer;
    float expectedSteer, expectedCab;
    bool assist = true;
  };
  const float lockAt20 = std::asin(0.3f) * Mathf::kRad2Deg;  // 3 / (20 × 0.5)
  const Case cases[] = {
      {"standing, full lock", false, 0.0f, 0.0f, 1.0f, 35.0f, 35.0f},
      {"limit below its reach", true, 10.0f, 0.0f, 1.0f, 35.0f, 35.0f},
      {"limit at 20 m/s; the cab wheel shows the full angle", true, 20.0f, 0.0f, -1.0f, -lockAt20,
       -35.0f},
      {"limit widened by the slide angle", true, 20.0f, 25.0f, 1.0f, 25.0f, 35.0f, false},
      {"limit while reversing: lock 90, only the maximum holds", true, -5.0f, 0.0f, 1.0f, 35.0f,
       35.0f},
      {"assist counter-steers into the slide", false, 10.0f, 10.0f, 0.0f, 5.0f, 5.0f},
      {"assist fades in between 2 and 3 degrees and with speed", false, 1.55f, 2.5f, 0.0f, 0.3125f,
       0.3125f},
      {"assist does not pass the lock", false, 10.0f, 10.0f, 1.0f, 35.0f, 35.0f},
  };
  Controller* c = Bare();
  for (const Case& k : cases) {
    c->steeringLimit = k.limit;
    c->steeringAssist = k.assist;
    c->steerInput = k.steer;
    const Controller::SteerAngles angles = c->SteerAnglesAt(k.speed, k.speedAngle);
    EXPECT_NEAR(angles.wheels, k.expectedSteer, 1e-3f) << k.name;
    EXPECT_NEAR(angles.cab, k.expectedCab, 1e-3f) << k.name;
  }
}

TEST_F(ControllerTest, PerWheelSteeringAndTheTiltedMountCorrection) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  c.steerInput = 20.0f / c.maxSteerAngle;  // at a standstill: no assist
  c.ComputeSteerAngle();
  c.UpdateSteering(c.m_wheelData[0]);
  EXPECT_NEAR(bus.wheels[0]->steerAngle, 20.0f, 1e-3f);
  // A steered rear wheel turns the other way; an unsteered one not at all.
  c.m_wheelData[2].wheel.steer = true;
  c.UpdateSteering(c.m_wheelData[2]);
  EXPECT_NEAR(bus.wheels[2]->steerAngle, -20.0f, 1e-3f);
  c.UpdateSteering(c.m_wheelData[3]);
  EXPECT_EQ(bus.wheels[3]->steerAngle, 0.0f);

  // A mount rolled by 30 degrees: the turn about its tilted axis, seen in the bus's plane,
  // is atan(tan 20 × cos 30).
  bus.wheels[1]->transform->SetLocalRotation(Quaternion::AngleAxis(30.0f, Vector3::Forward()));
  c.UpdateSteering(c.m_wheelData[1]);
  const float expected =
      std::atan(std::tan(20.0f * Mathf::kDeg2Rad) * std::cos(30.0f * Mathf::kDeg2Rad));
  EXPECT_NEAR(bus.wheels[1]->steerAngle, expected * Mathf::kRad2Deg, 0.01f);
  EXPECT_EQ(c.m_wheelData[1].steerAngle, 20.0f);
  c.disableSteerAngleCorrection = true;
  c.UpdateSteering(c.m_wheelData[1]);
  EXPECT_EQ(bus.wheels[1]->steerAngle, 20.0f);
}

// ------------------------------------------------------------------ force points

TEST_F(ControllerTest, CombinedSlipAndSidewaysForcePoint) {
  EXPECT_NEAR(Controller::ComputeCombinedSlip({3.0f, 4.0f}, {2.0f, 1.0f}),
              std::sqrt(1.2f * 1.2f + 1.0f), 1e-5f);
  EXPECT_NEAR(Controller::ComputeCombinedSlip({0.0f, 0.0f}, {3.0f, 4.0f}), 5.0f, 1e-5f);

  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  Controller::WheelData& wd = c.m_wheelData[0];
  wd.forceDistance = 1.0f;
  c.antiRoll = 0.5f;
  const Vector3 contact = wd.transform->Position() - Vector3(0, 0.6f, 0);
  EXPECT_NEAR(
      Vector3::Distance(c.GetSidewaysForceAppPoint(wd, contact), contact + Vector3::Up() * 0.5f),
      0.0f, 1e-5f);
  // Steered against the slide: moved along the wheel's forward axis by wheelbase × (bias − 0.5).
  c.handlingBias = 1.0f;
  wd.steerAngle = 10.0f;
  wd.tireSlip.x = -1.0f;
  const Vector3 moved = c.GetSidewaysForceAppPoint(wd, contact);
  EXPECT_NEAR(moved.z - contact.z, 3.0f * 0.5f, 1e-4f);
  wd.tireSlip.x = 1.0f;
  EXPECT_NEAR(c.GetSidewaysForceAppPoint(wd, contact).z, contact.z, 1e-5f);
}

// ------------------------------------------------------------------ whole-vehicle forces

// A ramp of `grade` rising towards +z under the origin; returns its rotation (a bus facing
// uphill on it).
Quaternion MakeRamp(float grade) {
  const float angle = std::atan(grade) * Mathf::kRad2Deg;
  Quaternion tilt = Quaternion::AngleAxis(-angle, Vector3::Right());
  if ((tilt * Vector3::Forward()).y < 0.0f) tilt = Quaternion::AngleAxis(angle, Vector3::Right());
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->transform->SetPositionAndRotation(tilt * Vector3(0.0f, -0.5f, 0.0f), tilt);
  ramp->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 200.0f});
  return tilt;
}

// Standing on a slope with every wheel braked, the slope-holding part of each wheel's rig force
// carries the downhill pull of the weight; without it only the speed-damping part would hold,
// which needs the bus to be moving.
TEST_F(ControllerTest, BrakedWheelsHoldTheBusOnASlope) {
  const Quaternion uphill = MakeRamp(0.15f);
  TestBus bus(uphill * Vector3(0.0f, 0.05f, 0.0f));
  bus.body->SetRotation(uphill);
  bus.controller->maxBrakeForce = 20000.0f;
  bus.controller->brakeInput = 1.0f;
  engine_.RunFor(2.0);
  const Vector3 settled = bus.body->position();
  engine_.RunFor(5.0);
  EXPECT_LT(Vector3::Distance(bus.body->position(), settled), 0.02f);
  float slopeHold = 0.0f;
  for (const auto& wd : bus.controller->m_wheelData) slopeHold += wd.localRigForce.y;
  // 4 t on 15 %: about 5.8 kN downhill, held uphill (+forward).
  EXPECT_NEAR(slopeHold, 4000.0f * 9.81f * std::sin(std::atan(0.15f)), 1500.0f);
}

// A wheel may sleep (motor torque 0) only when slow, clear of strong impacts, and held by its
// brake within grip or by the handbrake; otherwise the idle torque keeps it awake.
TEST_F(ControllerTest, HeldSlowWheelsSleepAndOthersStayAwake) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  c.wheels[2].handbrake = true;  // a handbrake wheel, so the handbrake counts
  c.SetEnabled(false);
  c.SetEnabled(true);
  struct Case {
    const char* what;
    float throttle, brake, handbrake;
    Vector3 velocity;
    bool asleep;
  };
  const Case cases[] = {
      {"braked at rest", 0, 1, 0, {}, true},
      {"handbrake at rest", 0, 0, 1, {}, true},
      {"coasting at rest: rolling resistance holds it", 0, 0, 0, {}, true},
      {"driving", 1, 0, 0, {}, false},
      {"braked but rolling", 0, 1, 0, {0, 0, 3}, false},
      {"handbrake on but sliding", 0, 0, 1, {0, 0, 3}, false},
  };
  for (const Case& k : cases) {
    c.throttleInput = k.throttle;
    c.brakeInput = k.brake;
    c.handbrakeInput = k.handbrake;
    engine_.RunFor(1.0);
    bus.body->SetVelocity(k.velocity);
    engine_.RunFor(0.02);
    int sleeping = 0;
    for (WheelCollider* w : bus.wheels) sleeping += w->motorTorque == 0.0f ? 1 : 0;
    if (k.asleep) {
      EXPECT_EQ(sleeping, 4) << k.what;
    } else {
      EXPECT_LT(sleeping, 4) << k.what;
    }
    bus.body->SetVelocity(Vector3::Zero());
  }
  // A strong impact keeps them awake for a moment.
  c.brakeInput = 1.0f;
  c.handbrakeInput = 0.0f;
  engine_.RunFor(1.0);
  ASSERT_EQ(bus.wheels[0]->motorTorque, 0.0f) << "asleep before the impact";
  Collision hit;
  hit.relativeVelocity = {5, 0, 0};
  c.OnCollisionEnter(hit);
  engine_.RunFor(0.1);
  EXPECT_GT(bus.wheels[0]->motorTorque, 0.0f) << "0.1 s after a strong impact";
  engine_.RunFor(0.2);
  EXPECT_EQ(bus.wheels[0]->motorTorque, 0.0f) << "0.3 s after it";
}

// Drag acts against the motion at the balance point; downforce presses the bus down moving
// forwards and lifts it moving backwards.
TEST_F(ControllerTest, AerodynamicDragSlowsAndDownforcePressesForwards) {
  MakeGround({0.0f, -0.5f, 0.0f}, {100, 1, 400});
  struct Case {
    const char* what;
    float drag, downforce, speed;
  };
  const Case cases[] = {
      {"no aerodynamics", 0, 0, 15},       {"drag forwards", 20, 0, 15},
      {"drag backwards", 20, 0, -15},      {"downforce forwards", 0, 40, 15},
      {"downforce backwards", 0, 40, -15},
  };
  float plainLoss = 0.0f;
  float plainLoad = 0.0f;
  for (const Case& k : cases) {
    TestBus bus({0.0f, 0.0f, k.speed > 0 ? -150.0f : 150.0f});
    Controller& c = *bus.controller;
    c.aeroDrag = k.drag;
    c.aeroDownforce = k.downforce;
    c.rollingResistance = 0.0f;
    engine_.RunFor(1.0);
    bus.body->SetVelocity({0.0f, 0.0f, k.speed});
    engine_.RunFor(0.5);
    float load = 0.0f;
    for (const auto& wd : c.m_wheelData) load += wd.downforce;
    const float loss = std::fabs(k.speed) - std::fabs(c.speed());
    if (k.drag == 0 && k.downforce == 0) {
      plainLoss = loss;
      plainLoad = load;
    } else if (k.drag > 0) {
      // v² × drag / m for half a second: about 0.5 m/s.
      EXPECT_GT(loss, plainLoss + 0.3f) << k.what;
      EXPECT_LT(loss, plainLoss + 0.8f) << k.what;
    } else if (k.speed > 0) {
      EXPECT_GT(load, plainLoad + 0.5f * 225.0f * k.downforce) << k.what;
    } else {
      EXPECT_LT(load, plainLoad - 0.5f * 225.0f * k.downforce) << k.what;
    }
    wh::Destroy(bus.root);
    engine_.RunFrame();
  }
}

// ------------------------------------------------------------------ wheel meshes

// The mesh of a standing wheel: Accurate casts for the ground (the centre one radius above it,
// less 5 %); Fast takes the suspension's compression and never casts.
TEST_F(ControllerTest, WheelMeshesArePlacedByTheirPositionMode) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  GameObject* mesh = GameObject::Create("Tyre", bus.root->transform);
  c.wheels[0].wheelTransform = mesh->transform;
  c.SetEnabled(false);
  c.SetEnabled(true);
  engine_.RunFor(1.0);
  Controller::WheelData& wd = c.m_wheelData[0];
  WheelCollider& col = *bus.wheels[0];
  const float nodeY = col.transform->Position().y;
  struct Case {
    Controller::PositionMode mode;
    float compression;
    float expectedY;
  };
  const float r = col.radius;
  const float travel = col.suspensionDistance;
  const Case cases[] = {
      {Controller::PositionMode::Accurate, 1.0f, 0.95f * r},  // the ground decides
      {Controller::PositionMode::Accurate, 0.0f, 0.95f * r},
      {Controller::PositionMode::Fast, 1.0f, nodeY - 0.05f * r},
      {Controller::PositionMode::Fast, 0.0f, nodeY - travel - 0.05f * r},
  };
  for (const Case& k : cases) {
    c.wheelPositionMode = k.mode;
    wd.suspensionCompression = k.compression;
    c.UpdateTransform(wd, 0.02f);
    EXPECT_NEAR(mesh->transform->Position().y, k.expectedY, 0.01f)
        << static_cast<int>(k.mode) << " at compression " << k.compression;
  }
}

// Disabled: the wheels steer but their meshes stay put; OnFrame places them every frame.
TEST_F(ControllerTest, TheUpdateRateDecidesWhenMeshesMove) {
  MakeGround();
  struct Case {
    Controller::UpdateRate rate;
    Controller::PositionMode mode;
    bool meshMoves;
  };
  const Case cases[] = {
      {Controller::UpdateRate::OnFrame, Controller::PositionMode::Accurate, true},
      {Controller::UpdateRate::OnPhysicsStep, Controller::PositionMode::Fast, true},
      {Controller::UpdateRate::OnPhysicsStep, Controller::PositionMode::Accurate, true},
      {Controller::UpdateRate::Disabled, Controller::PositionMode::Accurate, false},
  };
  for (const Case& k : cases) {
    TestBus bus({30.0f, 0.0f, 0.0f});
    Controller& c = *bus.controller;
    GameObject* mesh = GameObject::Create("Tyre", bus.root->transform);
    mesh->transform->SetLocalPosition({0.0f, 5.0f, 0.0f});  // far from where it belongs
    c.wheels[0].wheelTransform = mesh->transform;
    c.wheelUpdateRate = k.rate;
    c.wheelPositionMode = k.mode;
    c.SetEnabled(false);
    c.SetEnabled(true);
    c.steerInput = 0.5f;
    engine_.RunFor(0.5);
    const bool moved = mesh->transform->Position().y < 2.0f;
    EXPECT_EQ(moved, k.meshMoves) << static_cast<int>(k.rate) << "/" << static_cast<int>(k.mode);
    EXPECT_NEAR(bus.wheels[0]->steerAngle, 0.5f * c.maxSteerAngle, 0.5f) << "steers in every rate";
    wh::Destroy(bus.root);
    engine_.RunFrame();
  }
}

// ------------------------------------------------------------------ on the physics world

// Moves a kinematic body along +z, speeding up over the first second.
class Conveyor : public Behaviour {
 public:
  Rigidbody* body = nullptr;
  float speed = 0.0f;
  void FixedUpdate() override {
    speed = Mathf::Min(speed + 1.5f * Time::DeltaTime(), 1.5f);
    body->MovePosition(body->position() + Vector3::Forward() * (speed * Time::DeltaTime()));
  }
};

TEST_F(ControllerTest, BusOnAMovingPlatformFollowsItWithoutSliding) {
  MakeGround({0.0f, -2.5f, 0.0f}, {200, 1, 200});
  GameObject* deck = GameObject::Create("Deck");
  deck->transform->SetPosition({0.0f, -0.5f, 0.0f});
  deck->AddComponent<BoxCollider>()->SetSize({20, 1, 40});
  auto* deckBody = deck->AddComponent<Rigidbody>();
  deckBody->SetIsKinematic(true);
  TestBus bus;
  bus.controller->brakeInput = 1.0f;
  engine_.RunFor(1.0);
  auto* conveyor = deck->AddComponent<Conveyor>();
  conveyor->body = deckBody;
  const float busStart = bus.body->position().z;
  const float deckStart = deckBody->position().z;
  engine_.RunFor(5.0);
  EXPECT_EQ(bus.controller->referenceBody(), deckBody);
  EXPECT_NEAR(bus.controller->speed(), 0.0f, 0.05f);
  EXPECT_NEAR(bus.body->position().z - busStart, deckBody->position().z - deckStart, 0.25f);
  EXPECT_GT(deckBody->position().z - deckStart, 5.0f);
}

TEST_F(ControllerTest, LeavingThePlatformClearsTheReference) {
  MakeGround({100.0f, -0.5f, 0.0f});
  GameObject* deck = GameObject::Create("Deck");
  deck->transform->SetPosition({0.0f, -0.5f, 0.0f});
  deck->AddComponent<BoxCollider>()->SetSize({20, 1, 40});
  auto* deckBody = deck->AddComponent<Rigidbody>();
  deckBody->SetIsKinematic(true);
  TestBus bus;
  engine_.RunFor(0.5);
  ASSERT_EQ(bus.controller->referenceBody(), deckBody);
  bus.body->SetPosition({100.0f, 0.05f, 0.0f});  // onto ground without a body
  engine_.RunFor(0.2);
  EXPECT_EQ(bus.controller->referenceBody(), nullptr);
}

Collision Hit(Collider* other, const Vector3& point, const Vector3& normal,
              const Vector3& relativeVelocity) {
  Collision collision;
  collision.collider = other;
  collision.gameObject = other->gameObject;
  collision.transform = other->transform;
  collision.relativeVelocity = relativeVelocity;
  ContactPoint contact;
  contact.point = point;
  contact.normal = normal;
  contact.otherCollider = other;
  collision.contacts.push_back(contact);
  return collision;
}

TEST_F(ControllerTest, ImpactsAreReportedAfterTheIntervalWithTheHardnessSummed) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  c.processContacts = true;
  auto hard = PhysicMaterial::Create("concrete");
  auto soft = PhysicMaterial::Create("hedge");
  GameObject* table = GameObject::Create("GroundMaterials");
  auto* manager = table->AddComponent<GroundMaterialManager>();
  manager->groundMaterials.push_back(
      {hard, 1.0f, 0.1f, nullptr, nullptr, GroundMaterial::SurfaceType::Hard});
  manager->groundMaterials.push_back(
      {soft, 1.0f, 0.1f, nullptr, nullptr, GroundMaterial::SurfaceType::Soft});
  c.SetEnabled(false);
  c.SetEnabled(true);  // finds the table
  engine_.RunFor(1.0);

  BoxCollider* wall = vehicle_test::MakeGround({5.0f, 1.0f, 0.0f}, {1, 2, 1});
  wall->SetSharedMaterial(hard);
  BoxCollider* hedge = vehicle_test::MakeGround({-5.0f, 1.0f, 0.0f}, {1, 2, 1});
  hedge->SetSharedMaterial(soft);

  struct Report {
    double time;
    Vector3 position, velocity;
    bool hard;
    bool current;
  };
  std::vector<Report> reports;
  const int id = c.onImpact.AddListener([&] {
    reports.push_back({Time::SinceStart(), Controller::current->localImpactPosition(),
                       Controller::current->localImpactVelocity(),
                       Controller::current->isHardImpact(), Controller::current == &c});
  });
  const Vector3 origin = bus.root->transform->Position();
  // One hard and one soft first contact in the same report: hardness 0, a hard impact.
  c.OnCollisionEnter(Hit(wall, origin + Vector3(1, 1, 0), Vector3::Left(), {4, 0, 0}));
  c.OnCollisionEnter(Hit(hedge, origin + Vector3(-1, 1, 0), Vector3::Right(), {-2.5f, 0, 0}));
  EXPECT_EQ(c.pendingImpactCount(), 2);
  EXPECT_EQ(c.pendingImpactHardness(), 0);
  engine_.RunFor(0.05);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].hard);
  EXPECT_TRUE(reports[0].current);
  EXPECT_EQ(Controller::current, nullptr);
  EXPECT_NEAR(reports[0].position.x, 0.0f, 1e-3f);  // the mean of the two points
  EXPECT_NEAR(reports[0].position.y, 1.0f, 1e-3f);
  EXPECT_NEAR(reports[0].velocity.x, 0.75f, 1e-3f);
  EXPECT_EQ(c.pendingImpactCount(), 0);

  // A soft impact alone is not hard; the next report waits 0.2 s × (1 ± 0.4).
  for (int i = 0; i < 40; ++i) {
    c.OnCollisionEnter(Hit(hedge, origin, Vector3::Right(), {-3, 0, 0}));
    engine_.RunFrame();
  }
  ASSERT_GE(reports.size(), 3u);
  EXPECT_FALSE(reports[1].hard);
  for (size_t i = 1; i < reports.size(); ++i) {
    const double gap = reports[i].time - reports[i - 1].time;
    EXPECT_GE(gap, 0.12 - 1e-6) << i;
    EXPECT_LE(gap, 0.28 + 0.021) << i;  // plus at most one step of waiting
  }
  c.onImpact.RemoveListener(id);
}

TEST_F(ControllerTest, SlowContactsAreDragsThatFadeOut) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  c.processContacts = true;
  engine_.RunFor(0.5);
  BoxCollider* rail = vehicle_test::MakeGround({3.0f, 1.0f, 0.0f}, {1, 2, 1});
  bus.body->SetVelocity({0.0f, 0.0f, 2.0f});  // scraping along it
  const Vector3 point = bus.root->transform->Position() + Vector3(1, 1, 0);
  for (int i = 0; i < 10; ++i)
    c.ProcessContacts(Hit(rail, point, Vector3::Left(), {0, 0, -2}), false);
  EXPECT_EQ(c.pendingImpactCount(), 0);
  EXPECT_GT(c.localDragVelocity().z, 1.0f);
  EXPECT_TRUE(c.isHardDrag());  // no ground material: neither hard nor soft counts as hard
  bus.body->SetVelocity(Vector3::Zero());
  engine_.RunFor(0.6);
  EXPECT_LT(c.localDragVelocity().Magnitude(), 0.05f);
}

TEST_F(ControllerTest, PauseRunsOneStepAndOneFramePerSingleStep) {
  MakeGround();
  TestBus bus;
  Controller& c = *bus.controller;
  engine_.RunFrames(2);
  c.SetPaused(true);
  c.throttleInput = 5.0f;  // the physics step clamps it: a visible sign that it ran
  engine_.RunFrames(3);
  EXPECT_EQ(c.throttleInput, 5.0f);
  c.SingleStep();
  c.SetPaused(true);  // the same value again keeps the pending step
  EXPECT_TRUE(c.singleStepPending());
  engine_.RunFrames(3);
  EXPECT_EQ(c.throttleInput, 1.0f);
  EXPECT_FALSE(c.singleStepPending());
  c.throttleInput = 5.0f;
  engine_.RunFrames(3);
  EXPECT_EQ(c.throttleInput, 5.0f);
  c.SingleStep();
  c.SetPaused(false);  // a change clears it
  EXPECT_FALSE(c.singleStepPending());
}

TEST_F(ControllerTest, ResetPutsTheBusUprightAboveItsPlace) {
  MakeGround();
  TestBus bus({0.0f, 0.0f, 0.0f});
  engine_.RunFor(0.5);
  bus.body->MoveRotation(Quaternion::Euler(0.0f, 40.0f, 80.0f));
  bus.body->SetVelocity({3, 0, 0});
  engine_.RunFor(0.05);
  const Vector3 before = bus.body->position();
  bus.body->SetAngularVelocity({0, 2, 0});
  bus.controller->ResetVehicle();
  EXPECT_EQ(bus.body->velocity(), Vector3::Zero());
  EXPECT_EQ(bus.body->angularVelocity(), Vector3::Zero());
  engine_.RunFor(0.03);
  EXPECT_NEAR(bus.root->transform->EulerAngles().y, 40.0f, 1.0f);
  EXPECT_NEAR((bus.body->rotation() * Vector3::Up()).y, 1.0f, 1e-3f);
  EXPECT_GT(bus.body->position().y, before.y + 1.3f);
}

TEST_F(ControllerTest, CastsIgnoreTheBusItself) {
  MakeGround();
  TestBus bus;
  engine_.RunFor(0.5);
  Controller& c = *bus.controller;
  const Vector3 above = bus.root->transform->Position() + Vector3(0, 5, 0);
  const Vector3 below = bus.root->transform->Position() + Vector3(0, -3, 0);
  // Down through the chassis: the first thing hit is the ground.
  EXPECT_NEAR(c.RaycastOthers(above, below, Physics::kDefaultRaycastLayers).y, 0.0f, 1e-3f);
  EXPECT_NEAR(
      c.SphereRaycastOthers(above, Vector3::Down(), 0.2f, 20.0f, Physics::kDefaultRaycastLayers),
      above.y - 0.2f, 1e-2f);
  EXPECT_EQ(
      c.SphereRaycastOthers(above, Vector3::Up(), 0.2f, 20.0f, Physics::kDefaultRaycastLayers),
      20.0f);
  EXPECT_EQ(c.RaycastOthers(above, above + Vector3(0, 3, 0), Physics::kDefaultRaycastLayers).y,
            above.y + 3);
  EXPECT_EQ(bus.root->GetComponentInChildren<BoxCollider>()->gameObject->layer, 0);  // restored
}

TEST_F(ControllerTest, SettingsValidationRaisesTheLowerBounds) {
  Controller* c = Bare();
  c->maxDriveSlip = -1;
  c->maxBrakeForce = -5;
  c->maxSpeedReverse = -2;
  c->aeroDrag = -0.1f;
  c->driveForceToMaxSlip = 0.2f;
  c->brakeForceToMaxSlip = -3;
  c->rollingResistance = -1;  // not one of the bounded settings
  c->ValidateSettings();
  EXPECT_EQ(c->maxDriveSlip, 0.0f);
  EXPECT_EQ(c->maxBrakeForce, 0.0f);
  EXPECT_EQ(c->maxSpeedReverse, 0.0f);
  EXPECT_EQ(c->aeroDrag, 0.0f);
  EXPECT_EQ(c->driveForceToMaxSlip, 1.0f);
  EXPECT_EQ(c->brakeForceToMaxSlip, 1.0f);
  EXPECT_EQ(c->rollingResistance, -1.0f);
}

}  // namespace
}  // namespace wh
