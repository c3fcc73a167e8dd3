// Keeps a route from a moving vehicle to a target on the road network: planned once, followed
// while the vehicle stays near it, planned again when it strays.
#pragma once

#include <vector>

#include "platform/packages/roads/RouteFinder.h"

namespace wh {

class RouteKeeper {
 public:
  static constexpr float kOffRouteDistance = 15.0f;

  explicit RouteKeeper(const RoadNetwork& network) : finder_(network) {}

  void SetTarget(const Vector3& target);
  void ClearTarget();
  bool HasTarget() const { return hasTarget_; }
  const Vector3& Target() const { return target_; }
  // Follows the vehicle; re-plans when it has no route or is off it. Returns whether it planned.
  bool Update(const Vector3& vehicle);
  const RoadRoute& Route() const { return route_; }
  // The route left to drive: from the vehicle's nearest point on it to the target.
  const std::vector<Vector3>& Remaining() const { return remaining_; }
  float DistanceFromRoute() const { return offBy_; }
  int Plans() const { return plans_; }

 private:
  // The nearest point of the route's polyline: its segment, and the horizontal distance.
  void Locate(const Vector3& p, size_t& segment, Vector3& point, float& distance) const;

  RouteFinder finder_;
  RoadRoute route_;
  std::vector<Vector3> remaining_;
  Vector3 target_;
  bool hasTarget_ = false;
  bool dirty_ = false;
  float offBy_ = 0.0f;
  float plannedOff_ = 0.0f;
  int plans_ = 0;
};

}  // namespace wh
