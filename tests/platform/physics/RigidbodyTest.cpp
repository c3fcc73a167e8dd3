// Bodies under gravity, sleep, kinematic motion, centre of mass, forces and pose syncing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace wh {
namespace {

using namespace testing_physics;

// The centre starts 3 m up and rests at half the box's height, 0.5 m, so the fall is 2.5 m and
// takes about 0.7 s. The rest of the 4 s is time to settle and fall asleep.
TEST(RigidbodyTest, DroppedBoxComesToRestOnTheGround) {
  Engine engine;
  MakeGround();
  Rigidbody* box = MakeBody("Box", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
  engine.RunFor(4.0);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->transform->Position().y, 0.5f, 0.02f);
  EXPECT_LT(box->velocity().Magnitude(), 0.05f);
  EXPECT_NEAR(box->position().x, 0.0f, 1e-3f);
  EXPECT_TRUE(box->IsSleeping());
}

// Sleep follows the body's own speeds: a force too small to matter within a step neither wakes
// a sleeping body nor, applied every step, keeps an awake one from falling asleep.
TEST(RigidbodyTest, OnlyForcesThatMatterWithinAStepWakeASleepingBody) {
  Engine engine;
  MakeGround();
  Rigidbody* box = MakeBody("Box", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
  // The push is repeated every frame through the fall, the landing and the rest, so the box has to
  // fall asleep while still being pushed.
  for (int i = 0; i < 200; ++i) {
    box->AddForce({0.5f, 0.0f, 0.0f});  // 0.001 m/s a step: less than the ground's friction
    engine.RunFrame();
  }
  ASSERT_TRUE(box->IsSleeping());
  struct Case {
    const char* push;
    std::function<void()> apply;
    bool wakes;
  };
  // A top corner in world space, half a metre from the centre on each axis. A push along x there
  // turns the box as well as moving it: 5 N gives a torque of 2.5 N·m about both y and z.
  const Vector3 corner = box->position() + Vector3(0.5f, 0.5f, 0.5f);
  // For the 10 kg box and a 0.02 s step, the small force adds 5 / 10 * 0.02 = 0.01 m/s and the
  // large one 1 m/s. The small impulse adds 0.05 m/s and the large one 0.5 m/s, while the velocity
  // change ignores mass and adds 1 m/s.
  const Case cases[] = {
      {"small force",
       [&] {
         box->AddForce({0.0f, 0.0f, 5.0f});
       },
       false},
      {"small force at a corner",
       [&] {
         box->AddForceAtPosition({5.0f, 0, 0}, corner);
       },
       false},
      {"small torque",
       [&] {
         box->AddTorque({0.0f, 0.5f, 0.0f});
       },
       false},
      {"small impulse",
       [&] {
         box->AddForce({0, 0, 0.5f}, ForceMode::Impulse);
       },
       false},
      {"force",
       [&] {
         box->AddForce({0.0f, 0.0f, 500.0f});
       },
       true},
      {"force at a corner",
       [&] {
         box->AddForceAtPosition({500.0f, 0, 0}, corner);
       },
       true},
      {"torque",
       [&] {
         box->AddTorque({0.0f, 100.0f, 0.0f});
       },
       true},
      {"impulse",
       [&] {
         box->AddForce({0, 0, 5.0f}, ForceMode::Impulse);
       },
       true},
      {"velocity change",
       [&] {
         box->AddForce({0, 0, 1.0f}, ForceMode::VelocityChange);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.push);
    // Each case starts from sleep, otherwise a box still awake from the case before would pass for
    // one woken by this push.
    box->Sleep();
    c.apply();
    engine.RunFrame();
    EXPECT_EQ(!box->IsSleeping(), c.wakes);
  }
}

// The bodies stand 3 m apart and are 1 m wide, so they cannot touch, and there is no ground to end
// the fall. Stepping velocity before position makes 50 steps of 0.02 s fall about 5.0 m instead of
// the exact 4.9 m, which the 0.15 m tolerance allows for.
TEST(RigidbodyTest, GravityOffKinematicAndDisabledBodiesDoNotFall) {
  Engine engine;
  Rigidbody* floating = MakeBody("Floating", {0.0f, 5.0f, 0.0f}, Vector3::One(), 1.0f);
  floating->SetUseGravity(false);
  Rigidbody* kinematic = MakeBody("Kinematic", {3.0f, 5.0f, 0.0f}, Vector3::One(), 1.0f);
  kinematic->SetIsKinematic(true);
  Rigidbody* falling = MakeBody("Falling", {6.0f, 5.0f, 0.0f}, Vector3::One(), 1.0f);
  engine.RunFor(1.0);
  EXPECT_NEAR(floating->position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(kinematic->position().y, 5.0f, 1e-4f);
  // Free fall for 1 s: about g/2 metres.
  EXPECT_NEAR(falling->position().y, 5.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
}

TEST(RigidbodyTest, KinematicPlatformCarriesABodyStandingOnIt) {
  Engine engine;
  Rigidbody* platform = MakeBody("Platform", {0.0f, 0.0f, 0.0f}, {10.0f, 0.5f, 10.0f}, 1.0f);
  platform->SetIsKinematic(true);
  // The platform's top is at y = 0.25 and the crate's half height is 0.5, so the crate rests at
  // 0.75 after a drop of 1 cm.
  Rigidbody* crate = MakeBody("Crate", {0.0f, 0.76f, 0.0f}, Vector3::One(), 50.0f);
  engine.RunFor(0.5);  // settle
  const float startX = crate->position().x;
  // 2 m/s along x for 2 s, moved by MovePosition each physics step.
  struct Mover : Behaviour {
    Rigidbody* body = nullptr;
    void FixedUpdate() override {
      // Each step's target is measured from where the body is now, so the moves add up: 0.04 m per
      // 0.02 s step, 4 m in 2 s.
      body->MovePosition(body->position() + Vector3(2.0f * Time::FixedDeltaTime(), 0.0f, 0.0f));
    }
  };
  // Added only after the crate has settled and startX is read, so the platform stands still until
  // then.
  platform->gameObject->AddComponent<Mover>()->body = platform;
  engine.RunFor(2.0);
  EXPECT_NEAR(platform->position().x, 4.0f, 0.05f);
  // The platform starts at 2 m/s at once; friction (0.6 g) takes 0.34 s to bring the crate
  // up to speed, so it slips back about 0.34 m on the way.
  EXPECT_NEAR(crate->position().x - startX, 4.0f - 0.34f, 0.1f);
  EXPECT_NEAR(crate->position().y, 0.75f, 0.05f);
  EXPECT_NEAR(crate->velocity().x, 2.0f, 0.2f);
}

TEST(RigidbodyTest, CentreOfMassMovesWithoutMovingTheBody) {
  Engine engine;
  Rigidbody* body = MakeBody("Body", {1.0f, 2.0f, 3.0f}, {2.0f, 1.0f, 4.0f}, 100.0f);
  body->SetUseGravity(false);
  engine.RunFrame();
  EXPECT_EQ(body->centerOfMass(), Vector3::Zero());
  // The centre of mass is given in the body's own space. With no rotation the world centre is the
  // sum (1, 2, 3) + (0, -0.3, 1) = (1, 1.7, 4), while position() stays the object's origin.
  body->SetCenterOfMass({0.0f, -0.3f, 1.0f});
  EXPECT_EQ(body->position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(body->worldCenterOfMass(), Vector3(1.0f, 1.7f, 4.0f));
  // Stepping must not shift the body by the offset between its origin and its centre of mass.
  engine.RunFrames(5);
  EXPECT_EQ(body->position(), Vector3(1.0f, 2.0f, 3.0f));
  // A force at the centre of mass pushes without turning.
  body->AddForceAtPosition({0.0f, 0.0f, 100.0f}, body->worldCenterOfMass(), ForceMode::Impulse);
  // An impulse of 100 N·s on 100 kg gives 1 m/s, and it shows at once, without a step.
  EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
  EXPECT_NEAR(body->angularVelocity().Magnitude(), 0.0f, 1e-5f);
}

TEST(RigidbodyTest, ForceModesAndPointVelocity) {
  Engine engine;
  Rigidbody* body = MakeBody("Body", Vector3::Zero(), Vector3::One(), 2.0f);
  body->SetUseGravity(false);
  engine.RunFrame();
  body->AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);  // +2 m/s
  body->AddForce({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
  // Impulse and velocity change act on the velocity immediately, so both are read back before any
  // step runs. Force, below, needs a step to take effect.
  EXPECT_EQ(body->velocity(), Vector3(2.0f, 3.0f, 0.0f));
  body->SetVelocity(Vector3::Zero());
  body->AddForce({10.0f, 0.0f, 0.0f}, ForceMode::Force);  // 5 m/s² for one 0.02 s step
  // Steps the world directly, so exactly one step of a known length uses the force: 10 / 2 * 0.02
  // = 0.1 m/s.
  PhysicsWorld::Current().FixedStep(0.02f);
  EXPECT_NEAR(body->velocity().x, 0.1f, 1e-4f);
  // With the linear velocity cleared, the point's velocity comes from the spin alone.
  body->SetVelocity(Vector3::Zero());
  body->SetAngularVelocity({0.0f, 1.0f, 0.0f});
  // Turning about +y carries a point on +z towards +x (a positive yaw).
  const Vector3 v = body->GetPointVelocity(body->worldCenterOfMass() + Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST(RigidbodyTest, MaximumAngularVelocityCapsTheSpin) {
  Engine engine;
  Rigidbody* body = MakeBody("Body", Vector3::Zero(), Vector3::One(), 1.0f);
  body->SetUseGravity(false);
  body->SetMaxAngularVelocity(14.0f);
  // Without angular drag the spin stays at the cap; with it, the spin could drop below 14 between
  // the push and the check.
  body->SetAngularDrag(0.0f);
  body->AddTorque({0.0f, 1000.0f, 0.0f}, ForceMode::VelocityChange);
  engine.RunFrames(3);
  EXPECT_NEAR(body->angularVelocity().Magnitude(), 14.0f, 0.01f);
}

TEST(RigidbodyTest, GameMovesOfTheTransformTeleportTheBody) {
  Engine engine;
  MakeGround();
  Rigidbody* box = MakeBody("Box", {0.0f, 0.5f, 0.0f}, Vector3::One(), 1.0f);
  engine.RunFor(0.5);
  box->transform->SetPosition({10.0f, 5.0f, 0.0f});
  // Gravity still acts after the move, but two frames are far too short to fall the half metre
  // that the height check allows.
  engine.RunFrames(2);
  EXPECT_NEAR(box->position().x, 10.0f, 1e-3f);
  EXPECT_GT(box->position().y, 4.5f);
  box->SetPosition({-5.0f, 0.5f, 0.0f});
  // Setting the body's own position reads back at once, with no frame in between.
  EXPECT_EQ(box->position(), Vector3(-5.0f, 0.5f, 0.0f));
}

TEST(RigidbodyTest, InterpolatedBodyShowsAPoseBetweenSteps) {
  EngineOptions options;
  // Frames are half as long as the 0.02 s physics step, so every other frame falls between two
  // steps.
  options.frameTime = 0.01;
  Engine engine(options);
  Rigidbody* body = MakeBody("Body", Vector3::Zero(), Vector3::One(), 1.0f);
  body->SetUseGravity(false);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  body->SetVelocity({1.0f, 0.0f, 0.0f});
  engine.RunFrames(4);  // two steps of 0.02 s
  engine.RunFrame();    // half-way to the next step
  EXPECT_NEAR(body->position().x, 0.04f, 1e-4f);
  // The transform is shown between the last two poses, not ahead of the newest one: the steps
  // ended at 0.02 and 0.04, and half-way between them is 0.03. The body itself stays at 0.04.
  EXPECT_NEAR(body->transform->Position().x, 0.03f, 1e-3f);
}

TEST(RigidbodyTest, CollidersOnChildrenFormOneBody) {
  Engine engine;
  MakeGround();
  GameObject* root = GameObject::Create("Cart");
  root->transform->SetPosition({0.0f, 2.0f, 0.0f});
  for (float x : {-2.0f, 2.0f}) {
    GameObject* part = GameObject::Create("Part", root->transform);
    part->transform->SetLocalPosition({x, 0.0f, 0.0f});
    part->AddComponent<SphereCollider>()->SetRadius(0.5f);
  }
  // The root has no collider of its own. The body is added after the children's spheres and has to
  // take in colliders that already exist.
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(10.0f);
  engine.RunFor(3.0);
  // Both spheres rest on the ground and the body stays level.
  EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(Quaternion::Angle(body->rotation(), Quaternion::Identity()), 0.0f, 0.5f);
  // A collider on a child names the root's body as the one it belongs to.
  EXPECT_EQ(root->transform->Find("Part")
                ->gameObject->GetComponent<SphereCollider>()
                ->attachedRigidbody(),
            body);
}

}  // namespace
}  // namespace wh
