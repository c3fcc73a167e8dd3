// The forward-only parking levels driven for real: a city bus follows each level's way with a
// simple steering rule and stops in the bay, aligned as the spot asks (root within 2.5 m of the
// spot's centre, heading within about 16 degrees), without its body touching an obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/vehicles/BusPrefabs.h"
#include "content/world/parking/ParkingGrounds.h"
#include "content/world/parking/ParkingLevelObjects.h"
#include "content/world/parking/ParkingMapReader.h"
#include "content/world/parking/ParkingReach.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

constexpr float kRearAxle = -2.6f;  // the city bus's rear axle, from its root

struct Way {
  std::vector<Vector2> points;
  std::vector<float> at;  // distance along the way of each point

  explicit Way(const ParkingLevelLayout& level) : points(level.waypoints) {
    // Run on past the bay along its heading, so the aim point never stops short.
    const float rad = level.spot.yaw * 0.0174532925f;
    points.push_back(points.back() + Vector2(std::sin(rad), std::cos(rad)) * 30.0f);
    at.push_back(0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
      at.push_back(at.back() + Vector2::Distance(points[i - 1], points[i]));
    }
  }
  float Project(const Vector2& p) const {
    float best = 0.0f, bestSqr = 1e30f;
    for (size_t i = 1; i < points.size(); ++i) {
      const Vector2 a = points[i - 1], d = points[i] - a;
      const float len2 = d.x * d.x + d.y * d.y;
      const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f);
      const Vector2 q = a + d * t;
      const float sqr = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
      if (sqr < bestSqr) bestSqr = sqr, best = at[i - 1] + t * std::sqrt(len2);
    }
    return best;
  }
  Vector2 PointAt(float s) const {
    for (size_t i = 1; i < points.size(); ++i) {
      if (s <= at[i])
        return Vector2::Lerp(points[i - 1], points[i], (s - at[i - 1]) / (at[i] - at[i - 1]));
    }
    return points.back();
  }
};

struct DriveResult {
  bool parked = false;
  std::string touched;
  float distance = 0.0f, dot = 0.0f;
};

DriveResult Drive(Engine& engine, const ParkingLevelLayout& level) {
  GameObject* objects = ParkingLevelObjects::Build(nullptr, level);
  GameObject* bus =
      engine.Instantiate(BusPrefab("CityBus"), level.start.position + Vector3(0.0f, 0.4f, 0.0f),
                         Quaternion::Euler(0.0f, level.start.yaw, 0.0f));
  auto* controller = bus->GetComponent<Torv_CarControllerV3>();
  auto* body = bus->GetComponent<Rigidbody>();
  const Way way(level);
  const float end = way.at[way.at.size() - 2];
  DriveResult result;
  for (int frame = 0; frame < 60 * 90 && !result.parked; ++frame) {
    Transform* t = bus->transform;
    const Vector3 rear = t->TransformPoint({0.0f, 0.0f, kRearAxle});
    const float s = way.Project({rear.x, rear.z});
    const Vector2 aim = way.PointAt(s + 9.0f);
    const Vector3 local = t->InverseTransformPoint({aim.x, rear.y, aim.y});
    controller->steerInput =
        std::clamp(std::atan2(local.x, local.z - kRearAxle) * 2.5f, -1.0f, 1.0f);
    const Vector3 root = t->Position();
    const float left = end - way.Project({root.x, root.z});
    const float speed = body->velocity().Magnitude();
    const float wanted = std::clamp(left * 0.4f, 0.0f, 4.0f);
    controller->throttleInput = speed < wanted ? 0.5f : 0.0f;
    controller->brakeInput = speed > wanted + 0.5f || left < 0.3f ? 1.0f : 0.0f;
    engine.RunFrame(1.0 / 60.0);
    const Vector3 f = t->Forward();
    const ParkingBox box =
        ParkingReach::Bus({root.x, root.z}, std::atan2(f.x, f.z) * 57.29578f, 0.0f);
    for (const ParkingObstacle& o : level.obstacles) {
      if (result.touched.empty() && ParkingReach::Footprint(o).Overlaps(box)) {
        result.touched = "obstacle at (" + std::to_string(o.position.x) + ", " +
                         std::to_string(o.position.z) + ")";
      }
    }
    const float rad = level.spot.yaw * 0.0174532925f;
    result.dot = f.x * std::sin(rad) + f.z * std::cos(rad);
    result.distance = Vector3::Distance(root, level.spot.centre + Vector3(0.0f, root.y, 0.0f));
    result.parked = result.distance < 2.5f && std::abs(result.dot) > 0.96f && speed < 0.3f;
  }
  engine.Destroy(bus);
  engine.Destroy(objects);
  engine.RunFrame(1.0 / 60.0);
  return result;
}

TEST(ParkingDriveTest, ABusDrivesIntoEveryForwardBay) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const ParkingMap map = ParkingMapReader::Load();
  ParkingGrounds::Build(nullptr, map, WorldOptions{});
  engine.RunFrame();
  std::vector<const ParkingLevelLayout*> levels;
  for (const auto& l : map.steeringOnlyParking) levels.push_back(&l);
  for (const auto& l : map.busParking) {
    if (!l.reverseIn) levels.push_back(&l);
  }
  ASSERT_GE(levels.size(), 10u);
  for (const ParkingLevelLayout* level : levels) {
    const DriveResult r = Drive(engine, *level);
    EXPECT_TRUE(r.parked) << level->name << ": " << r.distance << " m off, dot " << r.dot;
    EXPECT_EQ(r.touched, "") << level->name;
  }
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh
