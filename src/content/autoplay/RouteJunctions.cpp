#include "content/autoplay/RouteJunctions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "content/autoplay/PathAhead.h"
#include "platform/core/Angles.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RouteFinder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace wh {
namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// A car counts as inside a junction when its body reaches this far within the stop-line circle
// (cars waiting at their own lines touch the circle).
constexpr float kOccupiedInset = 1.0f;
// A turn through a junction of more than this to the left crosses the oncoming lanes (degrees).
constexpr float kLeftTurn = 30.0f;
// Turning left, the bus waits for cars coming the other way within this reach of the
// junction's centre (m), and takes a car for oncoming when it heads within about 45 degrees
// of the bus's opposite.
constexpr float kOncomingReach = 80.0f;
constexpr float kOncomingAlignment = -0.7f;

}  // namespace

void RouteJunctions::Assign(const RoadNetwork& network, const RoadRoute& route,
                            const PathAhead& path) {
  lines_.clear();
  float from = 0.0f;
  for (size_t i = 0; i < route.lanes.size(); ++i) {
    const RoadLane& lane = network.Lane(route.lanes[i]);
    if (lane.IsConnector() || lane.toJunction < 0 || lane.points.size() < 2) continue;
    float aside = 0.0f;
    // Searched from the last line on: a route may pass near the same junction twice.
    const float along = path.Locate(lane.points.back(), aside, from);
    if (aside > lane.width) continue;  // the route leaves this lane before its end
    // The turn is read from the lanes themselves: the road lane in, the road lane out.
    const Vector3 in = lane.directions.back();
    Vector3 out = in;
    for (size_t k = i + 1; k < route.lanes.size(); ++k) {
      const RoadLane& next = network.Lane(route.lanes[k]);
      if (next.IsConnector() || next.directions.empty()) continue;
      out = next.directions.front();
      break;
    }
    const float turn = std::remainder(Yaw(out) - Yaw(in), 360.0f);
    lines_.push_back({along, route.lanes[i], lane.toJunction, in, turn < -kLeftTurn});
    from = along;
  }
}

bool RouteJunctions::Occupied(const RoadNetwork& network, int junction) {
  if (mask_ == 0) mask_ = Engine::Current().GetLayers().GetMask({"Traffic"});
  const RoadJunction& j = network.Junctions()[static_cast<size_t>(junction)];
  Physics::OverlapSphereNonAlloc(j.position + Vector3{0, 1, 0}, j.radius - kOccupiedInset, sensed_,
                                 mask_, QueryTriggerInteraction::Ignore);
  return !sensed_.empty();
}

bool RouteJunctions::Oncoming(const RoadNetwork& network, const Line& line) {
  const RoadJunction& j = network.Junctions()[static_cast<size_t>(line.junction)];
  Physics::OverlapSphereNonAlloc(j.position + Vector3{0, 1, 0}, j.radius + kOncomingReach, sensed_,
                                 mask_, QueryTriggerInteraction::Ignore);
  for (const Collider* car : sensed_) {
    const Vector3 at = car->bounds().center - j.position;
    // Beyond the junction's near side, heading back at the bus.
    if (Vector3::Dot(at, line.heading) < -j.radius) continue;
    if (Vector3::Dot(car->transform->Forward(), line.heading) < kOncomingAlignment) return true;
  }
  return false;
}

float RouteJunctions::StopLineAhead(const RoadNetwork& network, float front, float speed,
                                    float braking, float lookAhead) {
  for (const Line& line : lines_) {
    if (line.along < front) continue;
    if (line.along - front > lookAhead) return kNone;
    const SignalLight light = network.LightAtEnd(line.lane);
    const bool canStop = speed * speed < 2.0f * braking * (line.along - front);
    if (light == SignalLight::Red) return line.along;
    if (light == SignalLight::Amber && canStop) return line.along;
    if (canStop && Occupied(network, line.junction)) return line.along;
    if (canStop && line.turnsLeft && Oncoming(network, line)) return line.along;
    return kNone;  // only the next junction matters
  }
  return kNone;
}

}  // namespace wh
