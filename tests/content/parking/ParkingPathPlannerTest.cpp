// The parking bot's planner: a way into an open bay, a way round a barrier that closes the near
// end of a bay, no way into a bay that is walled in, every pose on a way clear of the
// obstacles, and which colliders count as obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "content/parking/ParkingPathPlanner.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace wh {
namespace {

using Planner = ParkingPathPlanner;

std::vector<Planner::Box> BayBetweenCones(float x, bool barrierAtSouthEnd) {
  std::vector<Planner::Box> boxes;
  for (float z = -6.0f; z <= 6.0f; z += 4.0f) {
    boxes.push_back({{x - 3.2f, z}, {0.23f, 0.23f}, 0.0f});
    boxes.push_back({{x + 3.2f, z}, {0.23f, 0.23f}, 0.0f});
  }
  if (barrierAtSouthEnd) boxes.push_back({{x, -10.0f}, {1.0f, 0.2f}, 0.0f});
  return boxes;
}

void ExpectClearWayInto(const std::vector<Planner::Pose>& way, const Vector2& spot,
                        const std::vector<Planner::Box>& obstacles) {
  ASSERT_GE(way.size(), 2u);
  const Planner::Vehicle bus;
  for (const Planner::Pose& p : way) {
    EXPECT_FALSE(Planner::Collides(p, obstacles, bus, 0.0f)) << p.x << " " << p.z;
  }
  const Planner::Pose& end = way.back();
  EXPECT_LT((Vector2(end.x, end.z) - spot).Magnitude(), 0.7f);
  EXPECT_GT(std::fabs(std::cos(end.yaw * 0.01745329f)), 0.99f);  // along the bay, either way
}

TEST(ParkingPathPlannerTest, StraightIntoAnOpenBay) {
  const auto cones = BayBetweenCones(0.0f, false);
  const auto way = Planner::Plan({0, -30, 0}, {0, 0}, 0.0f, cones, {}, {});
  ExpectClearWayInto(way, {0, 0}, cones);
  for (const Planner::Pose& p : way) EXPECT_FALSE(p.reverse);
}

TEST(ParkingPathPlannerTest, RoundABarrierToTheOpenEndOfABay) {
  const auto obstacles = BayBetweenCones(12.0f, true);
  // Beside the bay, facing the barrier's side: the way goes round to the open end.
  const auto way = Planner::Plan({0, -5, 0}, {12, 0}, 180.0f, obstacles, {}, {});
  ExpectClearWayInto(way, {12, 0}, obstacles);
  float northmost = -100.0f;
  for (const Planner::Pose& p : way) northmost = std::max(northmost, p.z);
  EXPECT_GT(northmost, 6.0f);
  // From afar the bus first follows a route round the bay's cones, not through the barrier.
  const auto route = Planner::FieldRoute({0, -30, 0}, {12, 0}, 180.0f, obstacles, {}, {}, 200.0f);
  ASSERT_GE(route.size(), 2u);
  EXPECT_LT((route.back() - Vector2(12, 0)).Magnitude(), 0.5f);
  for (const Vector2& p : route) {
    EXPECT_FALSE(p.x > 7.0f && p.x < 17.0f && p.y < -6.5f && p.y > -12.0f) << p.x << " " << p.y;
  }
}

TEST(ParkingPathPlannerTest, NoWayIntoAWalledBay) {
  std::vector<Planner::Box> walls = {{{0, 9}, {4, 0.2f}, 0},
                                     {{0, -9}, {4, 0.2f}, 0},
                                     {{-3.5f, 0}, {0.2f, 9}, 0},
                                     {{3.5f, 0}, {0.2f, 9}, 0}};
  Planner::Settings quick;
  quick.maxExpansions = 20000;
  EXPECT_TRUE(Planner::Plan({0, -30, 0}, {0, 0}, 0.0f, walls, {}, quick).empty());
}

TEST(ParkingPathPlannerTest, ObstaclesAreWhatStandsOnTheGroundKnockablePropsIncluded) {
  Engine engine;
  auto box = [](const char* name, Vector3 at, Vector3 size, bool trigger = false,
                const char* tag = nullptr) {
    GameObject* o = GameObject::Create(name);
    o->transform->SetPositionAndRotation(at, Quaternion::Euler(0, 30, 0));
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    if (tag) o->tag = tag;
    return o;
  };
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  box("Kerb", {0, 0.07f, 8}, {10, 0.15f, 0.3f});
  box("Wall", {5, 1, 0}, {4, 2, 0.4f});
  box("Cone", {-5, 0.4f, 0}, {0.4f, 0.8f, 0.4f}, true, "Destructable");
  box("Bay", {0, 2, 20}, {4, 4, 14}, true);
  box("Gantry", {0, 5, -20}, {10, 0.5f, 1});
  GameObject* bus = box("Bus", {0, 1.5f, 30}, {2.5f, 3, 12});
  const auto found = Planner::CollectObstacles(bus);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].centre, Vector2(5, 0));
  EXPECT_NEAR(found[0].half.x, 2.0f, 1e-5f);
  EXPECT_NEAR(found[0].half.y, 0.2f, 1e-5f);
  EXPECT_NEAR(found[0].yaw, 30.0f, 1e-3f);
  EXPECT_EQ(found[1].centre, Vector2(-5, 0));
}

}  // namespace
}  // namespace wh
