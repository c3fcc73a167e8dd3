// Every bus of the content, driven on flat asphalt and on ramps in a headless world: full brake
// decelerates at 4–6 m/s² (50 km/h to rest in 3–5 s), the handbrake holds on an 18 % ramp, and
// full throttle climbs a 20 % ramp from a standstill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

constexpr float kFiftyKmh = 50.0f / 3.6f;

struct Bus {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  Torv_CarControllerV3* controller = nullptr;
  Vector3 Forward() const { return body->rotation() * Vector3::Forward(); }
  float Speed() const { return Vector3::Dot(body->velocity(), Forward()); }
};

// Each bus of the content in a world of its own.
std::vector<std::string> ContentBuses() {
  Engine names;
  return BusPrefabNames();
}

Bus Place(const std::string& name, const Vector3& position, const Quaternion& rotation) {
  GameObject* root = Engine::Current().Instantiate(BusPrefab(name), position, rotation);
  return {root, root->GetComponent<Rigidbody>(), root->GetComponent<Torv_CarControllerV3>()};
}

// A ramp of the given grade rising towards +z, its surface through the origin; returns its
// rotation, which is also the pose of a bus facing uphill on it.
Quaternion Ramp(float grade) {
  const float angle = std::atan(grade) * Mathf::kRad2Deg;
  Quaternion tilt = Quaternion::AngleAxis(-angle, Vector3::Right());
  if ((tilt * Vector3::Forward()).y < 0.0f) tilt = Quaternion::AngleAxis(angle, Vector3::Right());
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->layer = 12;
  ramp->transform->SetPositionAndRotation(tilt * Vector3(0.0f, -0.5f, 0.0f), tilt);
  ramp->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 400.0f});
  return tilt;
}

class BusTuningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    buses_ = ContentBuses();
    ASSERT_GE(buses_.size(), 3u);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  std::vector<std::string> buses_;
};

TEST_F(BusTuningTest, FullBrakeStopsFromFiftyWithinThreeToFiveSeconds) {
  for (const std::string& name : buses_) {
    Engine engine;
    BuildFlatGround(-100.0f, 100.0f, -300.0f, 300.0f);
    Bus bus = Place(name, {0.0f, 0.0f, -250.0f}, Quaternion::Identity());
    engine.RunFor(1.5);
    bus.body->SetVelocity(bus.Forward() * kFiftyKmh);
    engine.RunFor(0.3);  // the wheels roll up to speed
    const float startSpeed = bus.Speed();
    bus.controller->brakeInput = 1.0f;
    double seconds = 0.0;
    while (bus.Speed() > 0.1f && seconds < 15.0) {
      engine.RunFrame();
      seconds += engine.Options().frameTime;
    }
    const double deceleration = startSpeed / seconds;
    const std::string what =
        fmt::format("{} stopped from {:.2f} m/s in {:.2f} s", name, startSpeed, seconds);
    EXPECT_GE(deceleration, 4.0) << what;
    EXPECT_LE(deceleration, 6.0) << what;
    EXPECT_GE(seconds, 3.0) << what;
    EXPECT_LE(seconds, 5.0) << what;
  }
}

TEST_F(BusTuningTest, HandbrakeHoldsOnAnEighteenPercentRamp) {
  for (const std::string& name : buses_) {
    Engine engine;
    const Quaternion uphill = Ramp(0.18f);
    Bus bus = Place(name, uphill * Vector3(0.0f, 0.05f, 0.0f), uphill);
    bus.controller->handbrakeInput = 1.0f;
    engine.RunFor(2.0);
    const Vector3 settled = bus.body->position();
    engine.RunFor(20.0);
    const float moved = Vector3::Distance(bus.body->position(), settled);
    // Held: a settling creep of a few millimetres a second at most, not rolling away.
    EXPECT_LT(moved, 0.05f) << name << " moved " << moved << " m in 20 s";
  }
}

TEST_F(BusTuningTest, FullThrottleClimbsATwentyPercentRamp) {
  for (const std::string& name : buses_) {
    Engine engine;
    const Quaternion uphill = Ramp(0.2f);
    Bus bus = Place(name, uphill * Vector3(0.0f, 0.05f, -150.0f), uphill);
    bus.controller->brakeInput = 1.0f;
    engine.RunFor(2.0);
    const Vector3 start = bus.body->position();
    bus.controller->brakeInput = 0.0f;
    bus.controller->throttleInput = 1.0f;
    engine.RunFor(10.0);
    const float climbed = Vector3::Dot(bus.body->position() - start, uphill * Vector3::Forward());
    EXPECT_GT(climbed, 15.0f) << name;
    EXPECT_GT(bus.Speed(), 1.0f) << name << " climbed " << climbed << " m";
  }
}

}  // namespace
}  // namespace wh
