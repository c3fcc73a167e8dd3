// Every parking level driven for real: a city bus follows the level's way with a simple steering
// rule (forwards, then backwards from where the level says it reverses) and stops in the bay,
// aligned as the spot asks (root within 2.5 m of the spot's centre, heading within about 16
// degrees), without its body touching an obstacle.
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

  // The way from `first` to `last` (waypoint indices), run on past its end along `runOn` so the
  // aim point never stops short.
  Way(const ParkingLevelLayout& level, int first, int last, Vector2 runOn)
      : points(level.waypoints.begin() + first, level.waypoints.begin() + last + 1) {
    points.push_back(points.back() + runOn * 30.0f);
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

Vector2 Along(float yaw) {
  const float rad = yaw * 0.0174532925f;
  return {std::sin(rad), std::cos(rad)};
}

Vector2 Flat(const Vector3& v) {
  return {v.x, v.z};
}

class Driver {
 public:
  Driver(Engine& engine, const ParkingLevelLayout& level) : engine_(engine), level_(level) {
    bus_ =
        engine.Instantiate(BusPrefab("CityBus"), level.start.position + Vector3(0.0f, 0.4f, 0.0f),
                           Quaternion::Euler(0.0f, level.start.yaw, 0.0f));
    controller_ = bus_->GetComponent<Torv_CarControllerV3>();
    body_ = bus_->GetComponent<Rigidbody>();
  }
  ~Driver() { engine_.Destroy(bus_); }

  // Follows `way` to its end (before the run-on) and stops there; false when time ran out.
  bool Follow(const Way& way, bool backwards, int frames) {
    const float end = way.at[way.at.size() - 2];
    for (int frame = 0; frame < frames; ++frame) {
      Transform* t = bus_->transform;
      const Vector3 rear = t->TransformPoint({0.0f, 0.0f, kRearAxle});
      const float s = way.Project(Flat(rear));
      const Vector2 aim = way.PointAt(s + (backwards ? 7.0f : 9.0f));
      const Vector3 local = t->InverseTransformPoint({aim.x, rear.y, aim.y});
      // Backing up, the rear goes the way the wheel is turned.
      const float angle = backwards ? std::atan2(local.x, kRearAxle - local.z)
                                    : std::atan2(local.x, local.z - kRearAxle);
      controller_->steerInput = std::clamp(angle * 2.5f, -1.0f, 1.0f);
      const float left = end - way.Project(Flat(t->Position()));
      const float speed = body_->velocity().Magnitude();
      const float wanted = std::clamp(left * 0.4f, 0.0f, backwards ? 2.5f : 4.0f);
      const float push = backwards ? -0.6f : 0.5f;
      controller_->throttleInput = speed < wanted ? push : 0.0f;
      controller_->brakeInput = speed > wanted + 0.5f || left < 0.3f ? 1.0f : 0.0f;
      engine_.RunFrame(1.0 / 60.0);
      Watch();
      if (left < 0.5f && speed < 0.2f) return true;
    }
    return false;
  }

  // Notes the first obstacle the bus's body (its footprint, nothing added) overlaps.
  void Watch() {
    const Vector3 f = bus_->transform->Forward();
    const ParkingBox box = ParkingReach::Bus(Flat(bus_->transform->Position()),
                                             std::atan2(f.x, f.z) * 57.29578f, 0.0f);
    for (const ParkingObstacle& o : level_.obstacles) {
      if (touched.empty() && ParkingReach::Footprint(o).Overlaps(box)) {
        touched = "obstacle at (" + std::to_string(o.position.x) + ", " +
                  std::to_string(o.position.z) + ")";
      }
    }
  }

  // The spot's alignment check.
  bool Parked(float& distance, float& dot) const {
    const Vector3 root = bus_->transform->Position();
    const Vector2 along = Along(level_.spot.yaw);
    const Vector3 f = bus_->transform->Forward();
    dot = f.x * along.x + f.z * along.y;
    distance = Vector2::Distance(Flat(root), Flat(level_.spot.centre));
    return distance < 2.5f && std::abs(dot) > 0.96f;
  }

  std::string touched;

 private:
  Engine& engine_;
  const ParkingLevelLayout& level_;
  GameObject* bus_ = nullptr;
  Torv_CarControllerV3* controller_ = nullptr;
  Rigidbody* body_ = nullptr;
};

struct DriveResult {
  bool parked = false;
  std::string touched;
  float distance = 0.0f, dot = 0.0f;
};

DriveResult Drive(Engine& engine, const ParkingLevelLayout& level) {
  GameObject* objects = ParkingLevelObjects::Build(nullptr, level);
  DriveResult result;
  {
    Driver driver(engine, level);
    const int last = static_cast<int>(level.waypoints.size()) - 1;
    const int cusp = level.reverseIn ? level.reverseFrom : last;
    const auto& w = level.waypoints;
    bool ok = true;
    if (cusp > 0) {
      const Vector2 runOn =
          cusp == last
              ? Along(level.spot.yaw)
              : (w[static_cast<size_t>(cusp)] - w[static_cast<size_t>(cusp - 1)]).Normalized();
      ok = driver.Follow(Way(level, 0, cusp, runOn), false, 60 * 90);
    }
    if (ok && cusp < last) {
      const Vector2 runOn = (w.back() - w[w.size() - 2]).Normalized();
      ok = driver.Follow(Way(level, cusp, last, runOn), true, 60 * 90);
    }
    result.parked = ok && driver.Parked(result.distance, result.dot);
    result.touched = driver.touched;
  }
  engine.Destroy(objects);
  engine.RunFrame(1.0 / 60.0);
  return result;
}

TEST(ParkingDriveTest, ABusDrivesIntoEveryBay) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const ParkingMap map = ParkingMapReader::Load();
  ParkingGrounds::Build(nullptr, map, WorldOptions{});
  engine.RunFrame();
  std::vector<const ParkingLevelLayout*> levels;
  for (const auto& l : map.steeringOnlyParking) levels.push_back(&l);
  for (const auto& l : map.busParking) levels.push_back(&l);
  ASSERT_EQ(levels.size(), 20u);
  for (const ParkingLevelLayout* level : levels) {
    const DriveResult r = Drive(engine, *level);
    EXPECT_TRUE(r.parked) << level->name << ": " << r.distance << " m off, dot " << r.dot;
    EXPECT_EQ(r.touched, "") << level->name;
  }
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh
