// Wheel colliders on a heavy body: suspension rest, ground hits, sprung masses, tyre force
// switched off by stiffness 0, steering frame and sleep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace wh {
namespace {

using namespace testing_physics;

constexpr float kMass = 12000.0f;
constexpr float kSpringRate = 300000.0f;
constexpr float kTravel = 0.3f;
constexpr float kRadius = 0.5f;

// A 12 t box on four wheels at (±1.1, −0.5, ±4); the chassis box reaches below the wheel
// centres, so a wheel ray that did not skip its own body would hit it.
struct Bus {
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};

  explicit Bus(float tyreStiffness = 0.0f) {
    GameObject* root = GameObject::Create("Bus");
    root->transform->SetPosition({0.0f, 1.25f, 0.0f});
    auto* chassis = root->AddComponent<BoxCollider>();
    chassis->SetSize({2.5f, 1.2f, 10.0f});
    int i = 0;
    for (float z : {4.0f, -4.0f}) {
      for (float x : {-1.1f, 1.1f}) {
        GameObject* w = GameObject::Create("Wheel", root->transform);
        w->transform->SetLocalPosition({x, -0.5f, z});
        WheelCollider* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = kRadius;
        wheel->suspensionDistance = kTravel;
        wheel->suspensionSpring.spring = kSpringRate;
        wheel->suspensionSpring.damper = 20000.0f;
        wheel->forwardFriction.stiffness = tyreStiffness;
        wheel->sidewaysFriction.stiffness = tyreStiffness;
        wheels[i++] = wheel;
      }
    }
    body = root->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetCenterOfMass({0.0f, -0.3f, 0.0f});
  }
  // The rest position a vehicle controller asks for: where the spring carries its share.
  void AimSpringsAtRest() {
    for (WheelCollider* w : wheels) {
      w->suspensionSpring.targetPosition = w->sprungMass() * 9.81f / kSpringRate / kTravel;
    }
  }
};

TEST(WheelColliderTest, HeavyBodyRestsOnItsSpringsWithEachWheelCarryingItsShare) {
  Engine engine;
  MakeGround();
  Bus bus;
  engine.RunFrames(2);  // one physics step shares out the mass
  bus.AimSpringsAtRest();
  engine.RunFor(4.0);
  const float share = kMass / 4.0f;
  float total = 0.0f;
  for (WheelCollider* w : bus.wheels) {
    EXPECT_NEAR(w->sprungMass(), share, 1.0f);
    ASSERT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, share * 9.81f, share * 9.81f * 0.02f);
    EXPECT_EQ(hit.collider->gameObject->name, "Ground");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    const float distance = Vector3::Distance(w->transform->Position(), hit.point);
    EXPECT_NEAR(kTravel + kRadius - distance, share * 9.81f / kSpringRate, 0.004f);
    Vector3 pose;
    Quaternion rotation;
    w->GetWorldPose(pose, rotation);
    EXPECT_NEAR(pose.y, kRadius, 0.004f);  // the wheel centre stands a radius above the road
    total += hit.force;
  }
  EXPECT_NEAR(total, kMass * 9.81f, kMass * 9.81f * 0.01f);
  EXPECT_LT(bus.body->velocity().Magnitude(), 0.01f);
}

TEST(WheelColliderTest, SprungMassesAddUpAndFollowTheCentreOfMass) {
  Engine engine;
  MakeGround();
  Bus bus;
  engine.RunFrame();
  struct Case {
    Vector3 centerOfMass;
    float front;  // each front wheel; with a sideways shift, both left wheels together
    float rear;
    float left;  // left front minus right front
  };
  const Case cases[] = {
      {{0.0f, -0.3f, 0.0f}, kMass / 4, kMass / 4, 0.0f},
      {{0.0f, -0.3f, 2.0f}, kMass * 0.375f, kMass * 0.125f, 0.0f},
      {{0.0f, 0.0f, -4.0f}, 0.0f, kMass / 2, 0.0f},
      {{-0.55f, 0.0f, 0.0f}, kMass * 0.75f, 0.0f, kMass * 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("centre of mass {}", c.centerOfMass));
    bus.body->SetCenterOfMass(c.centerOfMass);
    engine.RunFrames(2);
    float sum = 0.0f;
    for (WheelCollider* w : bus.wheels) sum += w->sprungMass();
    EXPECT_NEAR(sum, kMass, 0.5f);
    if (c.left == 0.0f) {
      EXPECT_NEAR(bus.wheels[0]->sprungMass(), c.front, 1.0f);
      EXPECT_NEAR(bus.wheels[1]->sprungMass(), c.front, 1.0f);
      EXPECT_NEAR(bus.wheels[2]->sprungMass(), c.rear, 1.0f);
    } else {
      EXPECT_NEAR(bus.wheels[0]->sprungMass() + bus.wheels[2]->sprungMass(), c.front, 1.0f);
      EXPECT_NEAR(bus.wheels[0]->sprungMass() - bus.wheels[1]->sprungMass(), c.left, 1.0f);
    }
  }
  // Shares follow a heavier body as well.
  bus.body->SetCenterOfMass({0.0f, -0.3f, 0.0f});
  bus.body->SetMass(2.0f * kMass);
  engine.RunFrames(2);
  EXPECT_NEAR(bus.wheels[3]->sprungMass(), kMass / 2, 1.0f);
}

// A vehicle sets its springs up when it is enabled, before any step and, inside a prefab's
// build, before its wheels have even joined the world: the shares must be known by then.
TEST(WheelColliderTest, SprungMassesAreKnownBeforeTheFirstStep) {
  Engine engine;
  MakeGround();
  auto check = [](const Bus& bus, const char* when) {
    SCOPED_TRACE(when);
    float sum = 0.0f;
    for (WheelCollider* w : bus.wheels) sum += w->sprungMass();
    EXPECT_NEAR(sum, kMass, 0.5f);
    EXPECT_NEAR(bus.wheels[0]->sprungMass(), kMass * 0.375f, 1.0f);
    EXPECT_NEAR(bus.wheels[3]->sprungMass(), kMass * 0.125f, 1.0f);
  };
  {
    Engine::WakeDeferral building(engine);
    Bus bus;
    bus.body->SetCenterOfMass({0.0f, -0.3f, 2.0f});
    check(bus, "while its prefab is being built");
  }
  Bus bus;
  bus.body->SetCenterOfMass({0.0f, -0.3f, 2.0f});
  check(bus, "in the world, before a step");
}

// Weight towards the front sinks the front springs further, so the body rests nose down. The
// ground still pushes straight up: with no tyre force to hold it, the body must not slide.
TEST(WheelColliderTest, OnLevelGroundTheSpringsPushAlongTheGroundsNormal) {
  Engine engine;
  MakeGround();
  Bus bus;
  bus.body->SetCenterOfMass({0.0f, -0.3f, 2.0f});
  bus.AimSpringsAtRest();
  for (WheelCollider* w : bus.wheels) w->motorTorque = 0.00001f;  // stay awake
  engine.RunFor(2.0);
  const Vector3 settled = bus.body->position();
  EXPECT_LT((bus.body->rotation() * Vector3::Forward()).y, -0.005f);  // nose down
  engine.RunFor(4.0);
  Vector3 moved = bus.body->position() - settled;
  moved.y = 0.0f;
  EXPECT_LT(moved.Magnitude(), 0.001f);
}

TEST(WheelColliderTest, StiffnessZeroGivesNoTyreForce) {
  for (float stiffness : {0.0f, 1.0f}) {
    SCOPED_TRACE(stiffness);
    Engine engine;
    MakeGround();
    Bus bus(stiffness);
    engine.RunFrames(2);
    bus.AimSpringsAtRest();
    engine.RunFor(2.0);
    bus.body->SetVelocity({3.0f, 0.0f, 5.0f});  // sliding sideways while rolling forwards
    engine.RunFor(1.0);
    if (stiffness == 0.0f) {
      EXPECT_NEAR(bus.body->velocity().x, 3.0f, 0.05f);
      EXPECT_NEAR(bus.body->velocity().z, 5.0f, 0.05f);
    } else {
      EXPECT_NEAR(bus.body->velocity().x, 0.0f, 0.2f);  // the tyres hold it sideways
    }
    WheelHit hit;
    ASSERT_TRUE(bus.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.force, 0.0f);
  }
}

TEST(WheelColliderTest, GroundHitFrameFollowsSteerAngleAndSleepFollowsMotorTorque) {
  Engine engine;
  MakeGround();
  Bus bus;
  engine.RunFrames(2);  // one physics step shares out the mass
  bus.AimSpringsAtRest();
  bus.wheels[0]->steerAngle = 30.0f;
  for (WheelCollider* w : bus.wheels) w->motorTorque = 0.00001f;
  engine.RunFor(4.0);
  WheelHit hit;
  ASSERT_TRUE(bus.wheels[0]->GetGroundHit(hit));
  const float s = std::sin(30.0f * Mathf::kDeg2Rad), c = std::cos(30.0f * Mathf::kDeg2Rad);
  EXPECT_EQ(hit.forwardDir, Vector3(s, 0.0f, c));
  EXPECT_EQ(hit.sidewaysDir, Vector3(c, 0.0f, -s));
  EXPECT_FALSE(bus.body->IsSleeping());  // a non-zero torque keeps it awake
  for (WheelCollider* w : bus.wheels) w->motorTorque = 0.0f;
  engine.RunFor(4.0);
  EXPECT_TRUE(bus.body->IsSleeping());
  // In the air a wheel reports nothing.
  bus.body->SetPosition({0.0f, 5.0f, 0.0f});
  bus.body->WakeUp();
  engine.RunFrames(3);
  EXPECT_FALSE(bus.wheels[0]->isGrounded());
  EXPECT_FALSE(bus.wheels[0]->GetGroundHit(hit));
  // A disabled wheel neither reports nor pushes.
  bus.wheels[1]->SetEnabled(false);
  EXPECT_EQ(bus.wheels[1]->sprungMass(), 0.0f);
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

using namespace testing_physics;

// A wheel whose ray (from y = 1 down to y = 0.2) only reports what it finds: no gravity and no
// spring, so it pushes nothing, and a tiny motor torque keeps its body awake.
struct Probe {
  Rigidbody* body = nullptr;
  WheelCollider* wheel = nullptr;
  Probe() {
    GameObject* root = GameObject::Create("Probe");
    root->transform->SetPosition({0.0f, 1.0f, 0.0f});
    root->AddComponent<BoxCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
    wheel = root->AddComponent<WheelCollider>();
    wheel->radius = 0.5f;
    wheel->suspensionDistance = 0.3f;
    wheel->suspensionSpring.spring = 0.0f;
    wheel->suspensionSpring.damper = 0.0f;
    wheel->forwardFriction.stiffness = 0.0f;
    wheel->sidewaysFriction.stiffness = 0.0f;
    wheel->motorTorque = 1e-5f;
    body = root->AddComponent<Rigidbody>();
    body->SetMass(1000.0f);
    body->SetUseGravity(false);
  }
  std::string Ground() const {
    WheelHit hit;
    return wheel->GetGroundHit(hit) ? hit.collider->gameObject->name : "";
  }
};

// The wheel keeps what lies around it from step to step; whatever changes there (objects
// created, moved in, disabled, destroyed, put on an ignored layer) must show in the next cast.
TEST(WheelColliderTest, RayFollowsObjectsThatChangeAroundTheWheel) {
  Engine engine;
  PhysicsWorld::Current().SetGravity(Vector3::Zero());
  Probe probe;
  engine.RunFrames(5);
  EXPECT_EQ(probe.Ground(), "");

  BoxCollider* created = MakeBox("Created", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "Created");
  created->SetEnabled(false);
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "");
  created->SetEnabled(true);
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "Created");
  engine.GetLayers().IgnoreLayerCollision(0, 8);
  created->gameObject->layer = 8;
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "");
  created->gameObject->layer = 0;
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "Created");
  Destroy(created->gameObject);
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "");

  // A kinematic platform moved in from well outside the wheel's surroundings, and out again.
  Rigidbody* platform = MakeBody("Platform", {12.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, 100.0f);
  platform->SetIsKinematic(true);
  engine.RunFrames(3);
  platform->MovePosition({0.0f, 0.0f, 0.0f});
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "Platform");
  platform->MovePosition({12.0f, 0.0f, 0.0f});
  engine.RunFrames(2);
  EXPECT_EQ(probe.Ground(), "");
  Destroy(platform->gameObject);

  // A crate slides up beside the wheel and falls asleep there (so it stops moving in the
  // broadphase); then the wheel rolls over it without going far.
  Rigidbody* crate = MakeBody("Crate", {12.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, 100.0f);
  crate->SetUseGravity(false);
  engine.RunFrames(3);
  crate->SetVelocity({-3.0f, 0.0f, 0.0f});
  for (int i = 0; i < 600 && crate->position().x > 2.0f; ++i) engine.RunFrame();
  crate->SetVelocity(Vector3::Zero());
  engine.RunFor(3.0);
  ASSERT_TRUE(crate->IsSleeping());
  EXPECT_EQ(probe.Ground(), "");
  probe.body->SetVelocity({1.5f, 0.0f, 0.0f});
  engine.RunFor(1.0);
  probe.body->SetVelocity(Vector3::Zero());
  engine.RunFrames(2);
  ASSERT_GT(probe.body->position().x, 1.2f);
  EXPECT_EQ(probe.Ground(), "Crate");
}

}  // namespace
}  // namespace wh
