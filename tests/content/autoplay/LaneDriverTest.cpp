// The driver bot's decisions on small fixtures: a straight lane with a car standing in it, beside
// it or in front of the bus at an angle, and lanes with bends near and far.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/autoplay/LaneDriver.h"
#include "content/autoplay/PathAhead.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace wh {
namespace {

constexpr int kTrafficLayer = 10;

// A lane along +z from the origin, `straight` metres long, then (when `turn` is not 0) a bend
// of `radius` metres turning right by `turn` degrees, then 100 m straight on.
std::vector<Vector3> Lane(float straight, float radius = 0.0f, float turn = 0.0f) {
  std::vector<Vector3> points;
  for (float z = 0.0f; z <= straight; z += 2.0f) points.push_back({0.0f, 0.0f, z});
  float heading = 0.0f;
  Vector3 at{0.0f, 0.0f, straight};
  const float step = 1.0f;
  for (float turned = 0.0f; turn > 0.0f && turned < turn; turned += step / radius * 57.29578f) {
    heading = turned / 57.29578f;
    at = at + Vector3{std::sin(heading), 0.0f, std::cos(heading)} * step;
    points.push_back(at);
  }
  for (int i = 1; i <= 50; ++i) {
    points.push_back(at + Vector3{std::sin(heading), 0.0f, std::cos(heading)} * (2.0f * i));
  }
  return points;
}

LaneDriver::Bus BusAt(float z, float speed) {
  LaneDriver::Bus bus;
  bus.position = {0.0f, 0.0f, z};
  bus.forward = {0.0f, 0.0f, 1.0f};
  bus.rearAxle = {0.0f, 0.0f, z - 2.6f};
  bus.speed = speed;
  return bus;
}

void Car(const Vector3& at, float yaw) {
  GameObject* car = GameObject::Create("Car");
  car->layer = kTrafficLayer;
  car->transform->SetPositionAndRotation(at + Vector3{0.0f, 0.8f, 0.0f},
                                         Quaternion::Euler(0.0f, yaw, 0.0f));
  car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4.4f});
}

TEST(LaneDriverTest, StopsBehindACarInItsLaneAndOnlyThere) {
  struct Case {
    const char* what;
    Vector3 car;
    float yaw;
    bool inTheWay;
  } cases[] = {
      {"stopped in the lane 20 m ahead", {0.0f, 0.0f, 30.0f}, 0.0f, true},
      {"in the next lane", {3.5f, 0.0f, 30.0f}, 0.0f, false},
      {"coming the other way in its own lane", {-3.5f, 0.0f, 30.0f}, 180.0f, false},
      {"across the bus's nose, off the lane", {1.2f, 0.0f, 16.0f}, 60.0f, true},
      {"behind the bus", {0.0f, 0.0f, -8.0f}, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Car(c.car, c.yaw);
    engine.RunFrame();
    PathAhead path;
    path.Assign(Lane(200.0f));
    LaneDriver driver;
    const LaneDriver::Bus bus = BusAt(4.0f, 10.0f);
    const LaneDriver::Decision d = driver.Drive(path, bus, nullptr);
    if (c.inTheWay) {
      EXPECT_LT(d.gap, 20.0f);
      EXPECT_LT(d.targetSpeed, 0.8f * bus.speed);
      EXPECT_LT(d.throttle, 0.0f);  // brakes
    } else {
      EXPECT_EQ(d.gap, LaneDriver::kNothingAhead);
      EXPECT_FLOAT_EQ(d.targetSpeed, driver.settings.cruiseSpeed);
    }
  }
}

TEST(LaneDriverTest, ComesToRestAStandOffShortOfAStoppedCar) {
  LaneDriver driver;
  PathAhead path;
  path.Assign(Lane(200.0f));
  // Closer than the stand-off the bus holds the brake; further off it may roll up.
  EXPECT_EQ(driver.Decide(path, BusAt(4.0f, 0.0f), 0.0f, driver.settings.standOff - 0.5f).throttle,
            -1.0f);
  EXPECT_GT(driver.Decide(path, BusAt(4.0f, 0.0f), 0.0f, 30.0f).throttle, 0.0f);
  EXPECT_LT(driver.FollowSpeed(8.0f), driver.FollowSpeed(20.0f));
}

TEST(LaneDriverTest, SlowsForSharpBendsAheadAndNotForGentleOrFarOnes) {
  LaneDriver driver;
  struct Case {
    const char* what;
    float radius, turn;
  } cases[] = {
      {"a right angle of 10 m radius", 10.0f, 90.0f},
      {"a hairpin of 6 m radius", 6.0f, 160.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PathAhead path;
    path.Assign(Lane(20.0f, c.radius, c.turn));
    // In the bend no faster than its sideways pull allows; before it, slowing in time.
    const float inBend = std::sqrt(driver.settings.lateralAccel * c.radius);
    EXPECT_LT(driver.BendSpeed(path, 25.0f), 1.2f * inBend);
    EXPECT_LT(driver.BendSpeed(path, 0.0f), driver.settings.cruiseSpeed);
    EXPECT_GT(driver.BendSpeed(path, 0.0f), driver.BendSpeed(path, 25.0f));
    EXPECT_LT(driver.Decide(path, BusAt(14.0f, 12.0f), 14.0f, LaneDriver::kNothingAhead).throttle,
              0.0f);
  }
  PathAhead gentle, far;
  gentle.Assign(Lane(20.0f, 300.0f, 20.0f));
  far.Assign(Lane(200.0f, 10.0f, 90.0f));
  EXPECT_FLOAT_EQ(driver.BendSpeed(gentle, 0.0f), driver.settings.cruiseSpeed);
  EXPECT_FLOAT_EQ(driver.BendSpeed(far, 0.0f), driver.settings.cruiseSpeed);
}

TEST(LaneDriverTest, SteersBackOntoItsLaneAndIntoTheBend) {
  LaneDriver driver;
  PathAhead path;
  path.Assign(Lane(200.0f));
  LaneDriver::Bus left = BusAt(10.0f, 8.0f);
  left.position.x = left.rearAxle.x = -1.0f;  // a metre left of the lane: steer right
  EXPECT_GT(driver.Decide(path, left, 10.0f, LaneDriver::kNothingAhead).steer, 0.05f);
  LaneDriver::Bus right = BusAt(10.0f, 8.0f);
  right.position.x = right.rearAxle.x = 1.0f;
  EXPECT_LT(driver.Decide(path, right, 10.0f, LaneDriver::kNothingAhead).steer, -0.05f);
  PathAhead bend;
  bend.Assign(Lane(4.0f, 15.0f, 90.0f));
  EXPECT_GT(driver.Decide(bend, BusAt(4.0f, 4.0f), 4.0f, LaneDriver::kNothingAhead).steer, 0.2f);
}

TEST(PathAheadTest, EasesBendsTighterThanTheBusCanTurn) {
  PathAhead tight, eased;
  tight.Assign(Lane(30.0f, 4.0f, 90.0f));
  eased.Assign(Lane(30.0f, 4.0f, 90.0f), 8.0f);
  float sharpest = 0.0f, easedSharpest = 0.0f;
  for (float s = 0.0f; s < 80.0f; s += 1.0f) {
    sharpest = std::max(sharpest, tight.CurvatureAt(s, 2.0f));
    easedSharpest = std::max(easedSharpest, eased.CurvatureAt(s, 2.0f));
  }
  EXPECT_GT(sharpest, 1.0f / 5.0f);
  EXPECT_LT(easedSharpest, 1.0f / 7.0f);
  // The ends stay where they were: the bus still arrives where the route does.
  EXPECT_NEAR((eased.PointAt(eased.Length()) - tight.PointAt(tight.Length())).Magnitude(), 0.0f,
              0.01f);
}

}  // namespace
}  // namespace wh
