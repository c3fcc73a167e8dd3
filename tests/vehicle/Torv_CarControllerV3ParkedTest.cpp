// A bus parked on level ground: its springs are set up from its weight the moment it is
// enabled, and held by the brake or the handbrake it stays where it is and falls asleep.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using vehicle_test::MakeGround;
using vehicle_test::TestBus;

class ParkedBusTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Engine engine_;
};

TEST_F(ParkedBusTest, SpringsCarryTheBusFromTheMomentItIsEnabled) {
  MakeGround();
  TestBus bus;  // enabled as it is built; no step has run
  float total = 0.0f;
  for (WheelCollider* w : bus.wheels) {
    const float weight = w->sprungMass() * -Physics::gravity().y;
    EXPECT_NEAR(w->sprungMass(), 1000.0f, 1.0f);
    EXPECT_NEAR(w->suspensionSpring.targetPosition,
                weight / w->suspensionSpring.spring / w->suspensionDistance, 1e-4f);
    total += w->sprungMass();
  }
  EXPECT_NEAR(total, bus.body->mass(), 1.0f);
}

TEST_F(ParkedBusTest, HeldByBrakeOrHandbrakeItStaysPutAndSleeps) {
  struct Case {
    const char* held;
    float brake;
    float handbrake;
  };
  const Case cases[] = {{"brake", 1.0f, 0.0f}, {"handbrake", 0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Engine engine;
    MakeGround();
    GameObject* bus;
    Rigidbody* body;
    {
      // Rear wheels with a handbrake, decided before the controller sets itself up, and the
      // weight towards the front: the front springs sink further and the body rests nose down.
      Engine::WakeDeferral building(engine);
      TestBus built;
      built.controller->centerOfMassPosition = 0.8f;
      for (size_t i = 2; i < built.controller->wheels.size(); ++i) {
        built.controller->wheels[i].handbrake = true;
      }
      built.controller->brakeInput = c.brake;
      built.controller->handbrakeInput = c.handbrake;
      bus = built.root;
      body = built.body;
    }
    engine.RunFor(3.0);  // settle on the springs
    const Vector3 start = body->position();
    bool slept = false;
    for (int second = 0; second < 60; ++second) {
      engine.RunFor(1.0);
      slept |= body->IsSleeping();
    }
    Vector3 moved = body->position() - start;
    moved.y = 0.0f;
    EXPECT_LT(moved.Magnitude(), 0.001f);
    EXPECT_TRUE(slept);
    EXPECT_TRUE(body->IsSleeping());
    // And it drives off again.
    bus->GetComponent<Torv_CarControllerV3>()->brakeInput = 0.0f;
    bus->GetComponent<Torv_CarControllerV3>()->handbrakeInput = 0.0f;
    bus->GetComponent<Torv_CarControllerV3>()->throttleInput = 1.0f;
    engine.RunFor(1.0);
    EXPECT_GT(bus->GetComponent<Torv_CarControllerV3>()->speed(), 0.3f);
  }
}

}  // namespace
}  // namespace wh
