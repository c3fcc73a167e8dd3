// The bus controller's physics step takes each wheel's frame from the bus's pose once per step:
// whatever the nodes between the bus and a wheel collider do, the step sees the wheel where its
// node is, and puts the forces where the node's own pose says.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using vehicle_test::MakeGround;
using vehicle_test::TestBus;

class ControllerStepTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Engine engine_;
};

TEST_F(ControllerStepTest, WheelFramesFollowTurnedNodesBetweenTheBusAndTheWheel) {
  MakeGround();
  TestBus bus;
  // The wheels hang from a group turned and shifted in the bus, and each is cambered and offset
  // in it, so that the order of the rotations and every offset show in the wheel's pose.
  GameObject* group = GameObject::Create("WheelGroup", bus.root->transform);
  group->transform->SetLocalPosition({0.05f, 0.02f, -0.03f});
  group->transform->SetLocalRotation(Quaternion::Euler(0.0f, 12.0f, 0.0f));
  for (WheelCollider* w : bus.wheels) {
    w->transform->SetParent(group->transform, true);
    w->transform->SetLocalRotation(w->transform->LocalRotation() *
                                   Quaternion::Euler(0.0f, 0.0f, 4.0f));
    w->center = {0.0f, 0.1f, 0.05f};
  }
  bus.controller->throttleInput = 0.5f;
  bus.controller->steerInput = 0.4f;
  engine_.RunFor(1.0);  // rolling, the body pitched and turning

  bus.controller->FixedUpdate();  // nothing moves between this step and the checks
  int grounded = 0;
  for (Torv_CarControllerV3::WheelData& wd : bus.controller->wheelData()) {
    const WheelCollider& col = *wd.collider;
    const Vector3 expected = col.transform->TransformPoint(col.center);
    EXPECT_NEAR(wd.origin.x, expected.x, 1e-4f);
    EXPECT_NEAR(wd.origin.y, expected.y, 1e-4f);
    EXPECT_NEAR(wd.origin.z, expected.z, 1e-4f);
    if (!wd.grounded) continue;
    ++grounded;
    EXPECT_NEAR(wd.forceDistance, bus.controller->GetWheelForceDistance(col), 1e-4f);
  }
  EXPECT_EQ(grounded, 4);
}

TEST_F(ControllerStepTest, AStepThatMovesTheCentreOfMassReadsTheBodyAgain) {
  MakeGround();
  TestBus bus;
  engine_.RunFor(0.5);
  // Turning on the spot while rolling: moving the centre of mass along the bus changes the
  // velocity the body reports by the spin times the shift, sideways.
  bus.body->SetVelocity(bus.body->rotation() * Vector3(0.0f, 0.0f, 5.0f));
  bus.body->SetAngularVelocity({0.0f, 1.5f, 0.0f});
  bus.controller->centerOfMassPosition = 0.9f;
  bus.controller->FixedUpdate();
  const Vector3 v = bus.body->velocity();
  const Vector3 forward = bus.body->rotation() * Vector3::Forward();
  const Vector3 right = bus.body->rotation() * Vector3::Right();
  ASSERT_GT(Mathf::Abs(Vector3::Dot(v, right)), 0.1f);  // the shift showed
  EXPECT_NEAR(bus.controller->speedAngle(),
              Vector3::Angle(v, forward) * Mathf::Sign(Vector3::Dot(v, right)), 1e-3f);
}

}  // namespace
}  // namespace wh
