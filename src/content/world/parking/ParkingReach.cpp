/*
 * Checks a level's layout on paper by reducing bus, bay and obstacles to turned rectangles on the
 * ground. Sweep lays bus rectangles along the waypoints, Footprint gives each obstacle its
 * rectangle, and Problems tests these against each other and against the map's two areas. Overlaps
 * and Inside do the geometry, both working from the corners. Nothing here touches scene objects,
 * so the sizes in Footprint have to be kept in step with what ParkingProps builds.
 */
#include "content/world/parking/ParkingReach.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/MathUtil.h"

namespace wh {
namespace {

constexpr float kDegToRad = 0.0174532925f;

// The vector's x is world x and its y is world z. Yaw 0 gives (0, 1) and yaw 90 gives (1, 0).
Vector2 Forward(float yaw) {
  return {std::sin(yaw * kDegToRad), std::cos(yaw * kDegToRad)};
}

Vector2 Right(float yaw) {
  return {std::cos(yaw * kDegToRad), -std::sin(yaw * kDegToRad)};
}

std::array<Vector2, 4> Corners(const ParkingBox& b) {
  const Vector2 r = Right(b.yaw) * b.half.x, f = Forward(b.yaw) * b.half.y;
  return {b.centre + r + f, b.centre + r - f, b.centre - r - f, b.centre - r + f};
}

float Dot(const Vector2& a, const Vector2& b) {
  return a.x * b.x + a.y * b.y;
}

// Separating axes: two boxes miss each other when their shadows on some box's side part.
bool Apart(const ParkingBox& a, const ParkingBox& b, const Vector2& axis) {
  // Projects the corners of both boxes on the axis and compares the two spans. Boxes that just
  // touch count as apart: spans 0 to 1 and 1 to 2 do not overlap.
  const auto ca = Corners(a), cb = Corners(b);
  float minA = Mathf::kInfinity, maxA = -Mathf::kInfinity;
  float minB = Mathf::kInfinity, maxB = -Mathf::kInfinity;
  for (int i = 0; i < 4; ++i) {
    minA = std::min(minA, Dot(ca[i], axis));
    maxA = std::max(maxA, Dot(ca[i], axis));
    minB = std::min(minB, Dot(cb[i], axis));
    maxB = std::max(maxB, Dot(cb[i], axis));
  }
  return maxA <= minB || maxB <= minA;
}

// The inverse of Forward, which is why x comes first in atan2. Going from (0, 0) to (5, 0) gives
// 90 degrees.
float YawAlong(const Vector2& from, const Vector2& to) {
  return std::atan2(to.x - from.x, to.y - from.y) / kDegToRad;
}

const char* KindName(ParkingObstacleKind kind) {
  switch (kind) {
    case ParkingObstacleKind::Cone:
      return "cone";
    case ParkingObstacleKind::Barrier:
      return "barrier";
    case ParkingObstacleKind::Bollard:
      return "bollard";
    case ParkingObstacleKind::ParkedBus:
      return "bus";
    case ParkingObstacleKind::ParkedCar:
      return "car";
  }
  return "obstacle";
}

std::string Named(const ParkingObstacle& o) {
  return fmt::format("{} at ({}, {})", KindName(o.kind), o.position.x, o.position.z);
}

}  // namespace

// A rectangle has two distinct side directions, so two boxes need four axes at most. One axis with
// a gap proves they miss, and they overlap when none of the four has one.
bool ParkingBox::Overlaps(const ParkingBox& other) const {
  for (const ParkingBox* b : {this, &other}) {
    if (Apart(*this, other, Right(b->yaw)) || Apart(*this, other, Forward(b->yaw))) return false;
  }
  return true;
}

// Four corners are enough because the area is a rectangle too: a box whose corners lie in it
// cannot bulge out between them.
bool ParkingBox::Inside(const ParkingRect& rect) const {
  for (const Vector2& c : Corners(*this)) {
    if (!rect.Contains(c.x, c.y)) return false;
  }
  return true;
}

// Half extents seen from above, height ignored. The barrier's 1 m by 0.25 m is half its 2 m board
// and 0.5 m feet, and the bollard's 0.15 m is half its 0.3 m collider.
ParkingBox ParkingReach::Footprint(const ParkingObstacle& o) {
  Vector2 half;
  switch (o.kind) {
    case ParkingObstacleKind::Cone:
      half = {0.2f, 0.2f};
      break;
    case ParkingObstacleKind::Barrier:
      half = {1.0f, 0.25f};
      break;
    case ParkingObstacleKind::Bollard:
      half = {0.15f, 0.15f};
      break;
    case ParkingObstacleKind::ParkedBus: {
      // Each model's body as buses.json gives it.
      constexpr Vector2 kHalves[kParkedBusModelCount] = {
          {1.275f, 6.0f}, {1.275f, 6.75f}, {1.2f, 4.75f}};
      half = kHalves[static_cast<size_t>(o.variant) % kParkedBusModelCount];
      break;
    }
    case ParkingObstacleKind::ParkedCar:
      half = {0.95f, 2.3f};
      break;
  }
  return {{o.position.x, o.position.z}, o.yaw, half};
}

// The room is added to each half extent, so it widens all four sides. The default gives 1.475 m by
// 6.2 m.
ParkingBox ParkingReach::Bus(const Vector2& centre, float yaw, float room) {
  return {centre, yaw, {kBusHalfWidth + room, kBusHalfLength + room}};
}

ParkingBox ParkingReach::Spot(const ParkingSpotLayout& spot) {
  return {{spot.centre.x, spot.centre.z}, spot.yaw, {spot.width * 0.5f, spot.length * 0.5f}};
}

std::vector<ParkingBox> ParkingReach::Sweep(const ParkingLevelLayout& level) {
  std::vector<ParkingBox> boxes;
  const auto& way = level.waypoints;
  // Without waypoints there is no way to sweep, and front() and back() below need at least one.
  if (way.empty()) return boxes;
  boxes.push_back(Bus(way.front(), level.start.yaw));
  for (size_t i = 1; i < way.size(); ++i) {
    const float length = Vector2::Distance(way[i - 1], way[i]);
    // Two waypoints closer than a millimetre give no dependable heading, so that leg adds no
    // boxes.
    if (length < 1e-3f) continue;
    const float yaw = YawAlong(way[i - 1], way[i]);
    // Rounded up so the gap never exceeds kSweepStep. A 3.2 m leg takes 7 steps of about 0.46 m
    // and gives 8 boxes, both ends included, so a bend is tested in the headings of both legs that
    // meet there.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSweepStep)));
    for (int s = 0; s <= steps; ++s) {
      boxes.push_back(Bus(Vector2::Lerp(way[i - 1], way[i], static_cast<float>(s) / steps), yaw));
    }
  }
  boxes.push_back(Bus(way.back(), level.spot.yaw));
  return boxes;
}

std::vector<std::string> ParkingReach::Problems(const ParkingMap& map,
                                                const ParkingLevelLayout& level,
                                                const std::vector<ParkingObstacle>& scenery) {
  std::vector<std::string> out;
  const ParkingBox spot = Spot(level.spot);
  // Takes the default room, so the start needs the same margin as the way, while the spot is
  // tested at its exact size.
  const ParkingBox start = Bus({level.start.position.x, level.start.position.z}, level.start.yaw);
  if (!spot.Inside(map.practice)) out.push_back("the spot leaves the practice area");
  if (!start.Inside(map.practice)) out.push_back("the start leaves the practice area");
  const std::vector<ParkingBox> sweep = Sweep(level);
  for (const ParkingBox& b : sweep) {
    if (!b.Inside(map.practice)) {
      out.push_back(fmt::format("the way leaves the practice area near ({:.1f}, {:.1f})",
                                b.centre.x, b.centre.y));
      // One message for the way is enough, since neighbouring boxes would repeat it every half
      // metre.
      break;
    }
  }
  // Obstacles are held to the walls of the lot and not to the practice area, because scenery
  // stands around that area. One obstacle can give several messages, but at most one about
  // blocking the way.
  auto check = [&](const ParkingObstacle& o, const char* whose) {
    const ParkingBox box = Footprint(o);
    if (!box.Inside(map.lot))
      out.push_back(fmt::format("{} {} is outside the walls", whose, Named(o)));
    if (box.Overlaps(spot)) out.push_back(fmt::format("{} {} stands on the spot", whose, Named(o)));
    if (box.Overlaps(start))
      out.push_back(fmt::format("{} {} stands on the start", whose, Named(o)));
    for (const ParkingBox& b : sweep) {
      if (box.Overlaps(b)) {
        out.push_back(fmt::format("{} {} blocks the way near ({:.1f}, {:.1f})", whose, Named(o),
                                  b.centre.x, b.centre.y));
        break;
      }
    }
  };
  for (const ParkingObstacle& o : level.obstacles) check(o, "obstacle");
  for (const ParkingObstacle& o : scenery) check(o, "scenery");
  return out;
}

}  // namespace wh
