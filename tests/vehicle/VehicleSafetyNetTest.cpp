// A bus whose state turns non-finite or leaves the world is put back upright where it last stood
// on its wheels, and both resets end at a finite pose whatever the bus's state was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Engine.h"
#include "vehicle/VehicleSafetyNet.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using vehicle_test::MakeGround;
using vehicle_test::TestBus;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Tests each component, since one NaN or infinity is enough to spoil a pose.
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class VehicleSafetyNetTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // A bus that has stood on its wheels at (10, 0, 20) facing 30 degrees right, then driven off.
  void Settle(TestBus& bus) {
    bus.body->SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    engine_.RunFor(1.0);
    settled_ = bus.body->position();
  }

  void ExpectBackOnItsWheels(TestBus& bus, const char* what) {
    const Vector3 p = bus.body->position();
    // Comes first so that a lost position ends this helper at once instead of failing each
    // comparison below.
    ASSERT_TRUE(Finite(p)) << what;
    EXPECT_NEAR(p.x, settled_.x, 0.05f) << what;
    EXPECT_NEAR(p.z, settled_.z, 0.05f) << what;
    // Only an upper limit, because the bus may be put back slightly above its resting height and
    // still be dropping.
    EXPECT_LT(p.y, settled_.y + 0.5f) << what;
    // An up vector with y above 0.999 leans less than about 2.6 degrees.
    EXPECT_GT((bus.body->rotation() * Vector3::Up()).y, 0.999f) << what;
    EXPECT_NEAR(bus.root->transform->EulerAngles().y, 30.0f, 0.5f) << what;
    EXPECT_LT(bus.body->velocity().Magnitude(), 0.5f) << what;
    // And it stays there, standing on the ground.
    engine_.RunFor(1.0);
    EXPECT_NEAR(bus.body->position().y, settled_.y, 0.05f) << what;
    EXPECT_NEAR(bus.body->position().z, settled_.z, 0.05f) << what;
  }

  Engine engine_;
  Vector3 settled_;
};

TEST_F(VehicleSafetyNetTest, ABusLostToNumbersOrThrownOutIsBackAfterTheNextStep) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody&)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"position NaN",
       [](Rigidbody& b) {
         b.SetPosition({kNaN, 1.0f, 0.0f});
       },
       "not a number"},
      {"rotation NaN", [](Rigidbody& b) { b.SetRotation(Quaternion(kNaN, 0, 0, 1)); },
       "not a number"},
      {"velocity NaN",
       [](Rigidbody& b) {
         b.SetVelocity({0.0f, kNaN, 0.0f});
       },
       "not a number"},
      {"spin infinite",
       [](Rigidbody& b) {
         b.SetAngularVelocity({kInf, 0.0f, 0.0f});
       },
       "not a number"},
      {"fallen below the world",
       [](Rigidbody& b) {
         b.SetPosition({300.0f, -80.0f, 0.0f});
       },
       "out of the world"},
      {"thrown far away",
       [](Rigidbody& b) {
         b.SetPosition({1e7f, 5.0f, 1e7f});
       },
       "out of the world"},
      {"thrown hard",
       [](Rigidbody& b) {
         b.SetVelocity({1e9f, 0.0f, 0.0f});
       },
       "out of the world"},
  };
  // The slab is 1 thick and centred at y = -0.5, so its top is at 0. It spans x from -20 to 40 and
  // z from -10 to 50.
  MakeGround({10.0f, -0.5f, 20.0f}, {60, 1, 60});
  for (const Case& c : cases) {
    TestBus bus({10.0f, 0.0f, 20.0f});
    Settle(bus);
    // Moves the bus to z = 35, still above the slab but tipped by 70 degrees, so the pose just
    // before the damage is not one to return to.
    bus.body->SetPosition(settled_ + Vector3(0.0f, 0.0f, 15.0f));  // moved on since it stood there
    bus.body->SetRotation(Quaternion::Euler(70.0f, 30.0f, 0.0f));
    // Opened after settling and anew for each row, so a warning from an earlier row cannot satisfy
    // this one.
    LogCapture log;
    c.spoil(*bus.body);
    engine_.RunFrames(2);  // at least one physics step
    EXPECT_TRUE(log.Contains(LogLevel::Warning, fmt::format("TestBus: the bus is {}", c.logged)))
        << c.what;
    // The target is the pose the controller itself recorded, which need not be exactly where
    // Settle left the bus.
    settled_ = bus.controller->LastGoodPose().position;
    ExpectBackOnItsWheels(bus, c.what);
    wh::Destroy(bus.root);
    // Gives the engine a frame to finish removing this bus before the next one is built on the
    // same spot.
    engine_.RunFrame();
  }
}

TEST_F(VehicleSafetyNetTest, ResetsFromANonFinitePoseEndFinite) {
  MakeGround({10.0f, -0.5f, 20.0f}, {60, 1, 60});
  struct Case {
    const char* what;
    float lift;
  };
  for (const Case& c : {Case{"the bus's own reset key", 1.6f}, Case{"the reset button", 2.0f}}) {
    TestBus bus({10.0f, 0.0f, 20.0f});
    Settle(bus);
    bus.body->SetVelocity({kNaN, kNaN, kNaN});
    bus.body->SetPosition({kNaN, kNaN, kNaN});
    // An exact comparison works here because both sides are the same literal, 1.6f.
    if (c.lift == 1.6f) {
      bus.controller->ResetVehicle();
    } else {
      bus.controller->PlaceUpright(c.lift);
    }
    // Read before any further step: the reset itself must leave a finite pose, without help from a
    // later physics step.
    const Vector3 p = bus.body->position();
    ASSERT_TRUE(Finite(p)) << c.what;
    EXPECT_NEAR(p.y, settled_.y + c.lift, 0.01f) << c.what;
    EXPECT_NEAR(p.x, settled_.x, 0.01f) << c.what;
    EXPECT_EQ(bus.body->velocity(), Vector3::Zero()) << c.what;
    // A fall from 2 m takes about 0.64 s under ordinary gravity, which leaves more than a second
    // to settle.
    engine_.RunFor(2.0);
    EXPECT_NEAR(bus.body->position().y, settled_.y, 0.05f) << c.what << ": lands on its wheels";
    wh::Destroy(bus.root);
    engine_.RunFrame();
  }
}

TEST_F(VehicleSafetyNetTest, AResetWhileFallingOffTheEdgeGoesBackToTheGround) {
  MakeGround({10.0f, -0.5f, 20.0f}, {60, 1, 60});
  TestBus bus({10.0f, 0.0f, 20.0f});
  Settle(bus);
  // The slab ends at x = 40, so there is nothing below the bus here. With its wheels in the air,
  // the last good pose stays the one on the ground.
  bus.body->SetPosition({200.0f, -10.0f, 20.0f});  // off the edge, falling
  engine_.RunFor(0.1);
  bus.controller->ResetVehicle();
  engine_.RunFor(2.0);
  EXPECT_NEAR(bus.body->position().y, settled_.y, 0.05f);
  EXPECT_NEAR(bus.body->position().x, settled_.x, 0.05f);
}

TEST_F(VehicleSafetyNetTest, ABusThatKeepsFailingIsLoggedOnceASecond) {
  MakeGround({10.0f, -0.5f, 20.0f}, {60, 1, 60});
  TestBus bus({10.0f, 0.0f, 20.0f});
  Settle(bus);
  LogCapture log;
  for (int i = 0; i < 119; ++i) {  // two seconds of frames, each left not a number
    // Spoiled again in each frame, because the controller repairs the bus in between.
    bus.body->SetVelocity({kNaN, 0.0f, 0.0f});
    engine_.RunFrame();
  }
  // One warning comes at once and then one a second. Over just under two seconds that makes two,
  // or three if a window closes early.
  EXPECT_GE(log.Count("TestBus: the bus is not a number"), 2);
  EXPECT_LE(log.Count("TestBus: the bus is not a number"), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "more times in the last second"));
}

TEST(VehicleSafetyNet, UprightKeepsTheHeadingOfAnyPose) {
  struct Case {
    Vector3 euler;
    float yaw;
  };
  // Standing on its tail, the floor faces forwards.
  const Case cases[] = {{{0, 0, 0}, 0}, {{80, 40, 0}, 40}, {{0, 120, 170}, 120}, {{-90, 0, 0}, 0}};
  for (const Case& c : cases) {
    const Quaternion upright = VehicleSafetyNet::UprightAtHeading(Quaternion::Euler(c.euler));
    EXPECT_NEAR((upright * Vector3::Up()).y, 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(upright * Vector3::Forward(),
                               Quaternion::Euler(0, c.yaw, 0) * Vector3::Forward()),
                0.0f, 0.1f)
        << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
  // A rotation that is not a number has no heading to keep, so the result falls back to identity.
  EXPECT_EQ(VehicleSafetyNet::UprightAtHeading(Quaternion(kNaN, 0, 0, 1)), Quaternion::Identity());
}

}  // namespace
}  // namespace wh
