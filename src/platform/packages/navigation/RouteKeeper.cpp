// Route following for the navigator.
#include "platform/packages/navigation/RouteKeeper.h"

#include <algorithm>
#include <cmath>

namespace wh {

// Setting a target only marks the route dirty; the planning waits for Update, which knows where
// the vehicle is. Update then locates the vehicle on the route, plans again if needed, and
// rebuilds the remaining points from the nearest one onward.
void RouteKeeper::SetTarget(const Vector3& target) {
  target_ = target;
  hasTarget_ = true;
  dirty_ = true;
}

void RouteKeeper::ClearTarget() {
  hasTarget_ = false;
  route_ = RoadRoute{};
  remaining_.clear();
}

// Projects p onto each segment on the ground plane and keeps the closest result. t is clamped to
// 0..1 so the point stays on the segment, and a segment of zero length uses its start, avoiding a
// division by zero.
void RouteKeeper::Locate(const Vector3& p, size_t& segment, Vector3& point, float& distance) const {
  float best = 1e30f;
  segment = 0;
  point = route_.points.empty() ? p : route_.points.front();
  for (size_t i = 0; i + 1 < route_.points.size(); ++i) {
    const Vector3& a = route_.points[i];
    const Vector3& b = route_.points[i + 1];
    float dx = b.x - a.x, dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    Vector3 q{a.x + dx * t, a.y, a.z + dz * t};
    float ex = q.x - p.x, ez = q.z - p.z;
    float d2 = ex * ex + ez * ez;
    if (d2 < best) {
      best = d2;
      segment = i;
      point = q;
    }
  }
  distance = std::sqrt(best);
}

bool RouteKeeper::Update(const Vector3& vehicle) {
  if (!hasTarget_) return false;
  size_t segment = 0;
  Vector3 point;
  bool planned = false;
  if (!dirty_ && route_.found) {
    Locate(vehicle, segment, point, offBy_);
  }
  // A route planned from 40 m off the road is replaced only beyond 55 m; without plannedOff_ it
  // would be planned again every frame. While no route is found, each call tries again.
  if (dirty_ || !route_.found || offBy_ > plannedOff_ + kOffRouteDistance) {
    dirty_ = false;
    ++plans_;
    planned = true;
    finder_.Find(vehicle, target_, route_);
    Locate(vehicle, segment, point, offBy_);
    // Planned from off the road, the vehicle counts as on its route until it strays further.
    plannedOff_ = offBy_;
  }
  remaining_.clear();
  if (!route_.found) return planned;
  remaining_.push_back(point);
  // Points up to the current segment's start are behind the vehicle: on segment 2 of a route with
  // points 0..5, the list is the nearest point, then 3, 4 and 5.
  remaining_.insert(remaining_.end(), route_.points.begin() + static_cast<long>(segment) + 1,
                    route_.points.end());
  return planned;
}

}  // namespace wh
