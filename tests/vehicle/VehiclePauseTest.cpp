// Pausing a vehicle: it stays put on a slope for as long as it is paused, its controller and
// wheels rest, and resuming hands back exactly the motion it had; its key toggles the request,
// which the physics step applies.
#include <gtest/gtest.h>

#include "VehicleTestBus.h"
#include "platform/core/Engine.h"
#include "vehicle/VehiclePause.h"

namespace wh {
namespace {

using vehicle_test::TestBus;

// A bus rolling down a 12 % slope (no brakes), its pause in place.
struct RollingBus {
  Engine engine;
  TestBus bus{{0.0f, 1.6f, 0.0f}};
  VehiclePause* pause = bus.root->AddComponent<VehiclePause>();

  RollingBus() {
    GameObject* ground = GameObject::Create("Slope");
    ground->transform->SetEulerAngles({7.0f, 0.0f, 0.0f});
    ground->transform->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 200.0f});
    engine.RunFor(2.0);
  }
};

TEST(VehiclePauseTest, APausedBusStaysPutOnASlopeAndResumesWithItsMotion) {
  RollingBus r;
  Rigidbody* body = r.bus.body;
  const Vector3 v = body->velocity();
  const Vector3 w = body->angularVelocity();
  ASSERT_GT(v.Magnitude(), 0.5f) << "the bus rolls down the slope";

  r.pause->pause = true;
  r.pause->ApplyRequestedState();
  EXPECT_TRUE(r.pause->IsPaused());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(r.bus.controller->IsEnabled());
  for (WheelCollider* wheel : r.bus.wheels) EXPECT_FALSE(wheel->IsEnabled());
  const Vector3 at = r.bus.root->transform->Position();
  const Quaternion turned = r.bus.root->transform->Rotation();
  r.engine.RunFor(3.0);
  EXPECT_EQ(r.bus.root->transform->Position(), at);
  EXPECT_EQ(r.bus.root->transform->Rotation(), turned);

  r.pause->pause = false;
  r.pause->ApplyRequestedState();
  EXPECT_FALSE(r.pause->IsPaused());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(r.bus.controller->IsEnabled());
  for (WheelCollider* wheel : r.bus.wheels) EXPECT_TRUE(wheel->IsEnabled());
  EXPECT_EQ(body->velocity(), v);
  EXPECT_EQ(body->angularVelocity(), w);
  r.engine.RunFor(0.5);
  EXPECT_GT((r.bus.root->transform->Position() - at).Magnitude(), 0.25f) << "it rolls on";
}

TEST(VehiclePauseTest, ItsKeyTogglesTheRequestAndTheNextStepAppliesIt) {
  RollingBus r;
  r.pause->key = Key::P;
  for (bool paused : {true, false, true}) {
    r.engine.GetInput().PressKey(Key::P);
    r.engine.RunFrame();
    r.engine.GetInput().ReleaseKey(Key::P);
    EXPECT_EQ(r.pause->pause, paused);
    // The frame's key is read after its physics steps: the next frame's step applies it.
    r.engine.RunFrame();
    EXPECT_EQ(r.pause->IsPaused(), paused);
    EXPECT_EQ(r.bus.body->isKinematic(), paused);
  }
  r.pause->key = Key::None;
  r.engine.GetInput().PressKey(Key::P);
  r.engine.RunFrame();
  EXPECT_TRUE(r.pause->pause) << "without a key only code changes it";
}

}  // namespace
}  // namespace wh
