// A* over the lane graph: a lane's cost is its length; the estimate is the straight line from
// the lane's start to the goal, which never overstates the distance left.
#include "platform/packages/roads/RouteFinder.h"

#include <algorithm>

namespace wh {
namespace {

bool Later(const auto& a, const auto& b) {
  return a.f > b.f;
}

}  // namespace

void RouteFinder::Prepare() {
  size_t n = network_.Lanes().size();
  if (cost_.size() != n) {
    cost_.assign(n, 0.0f);
    cameFrom_.assign(n, kNoLane);
    visit_.assign(n, 0u);
    open_.reserve(n);
  }
  ++stamp_;
  open_.clear();
}

bool RouteFinder::Find(const Vector3& from, const Vector3& to, RoadRoute& out) {
  return Find(network_.Nearest(from), network_.Nearest(to), out);
}

bool RouteFinder::Find(const LanePoint& start, const LanePoint& goal, RoadRoute& out) {
  out.lanes.clear();
  out.points.clear();
  out.length = 0.0f;
  out.found = false;
  if (start.lane == kNoLane || goal.lane == kNoLane) return false;
  if (start.lane == goal.lane && goal.s >= start.s) {
    out.found = true;
    out.length = goal.s - start.s;
    Emit(start, goal, true, out);
    return true;
  }
  Prepare();
  const auto& lanes = network_.Lanes();
  const RoadLane& first = lanes[start.lane];
  float left = first.Length() - start.s;
  for (int next : first.next) {
    float h = Vector3::Distance(lanes[next].points.front(), goal.point);
    if (visit_[next] == stamp_ && cost_[next] <= left) continue;
    visit_[next] = stamp_;
    cost_[next] = left;
    cameFrom_[next] = start.lane;
    open_.push_back({left + h, next});
    std::push_heap(open_.begin(), open_.end(), Later<Open, Open>);
  }
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), Later<Open, Open>);
    Open top = open_.back();
    open_.pop_back();
    const RoadLane& lane = lanes[top.lane];
    float g = cost_[top.lane];
    float h = Vector3::Distance(lane.points.front(), goal.point);
    if (top.f > g + h + 1e-3f) continue;  // a stale entry; a shorter way was found since
    if (top.lane == goal.lane) {
      out.found = true;
      out.length = g + goal.s;
      Emit(start, goal, false, out);
      return true;
    }
    for (int next : lane.next) {
      float ng = g + lane.Length();
      if (visit_[next] == stamp_ && cost_[next] <= ng) continue;
      visit_[next] = stamp_;
      cost_[next] = ng;
      cameFrom_[next] = top.lane;
      float nh = Vector3::Distance(lanes[next].points.front(), goal.point);
      open_.push_back({ng + nh, next});
      std::push_heap(open_.begin(), open_.end(), Later<Open, Open>);
    }
  }
  return false;
}

void RouteFinder::Emit(const LanePoint& start, const LanePoint& goal, bool direct, RoadRoute& out) {
  if (direct) {
    out.lanes.push_back(start.lane);
  } else {
    // The goal may lie behind the start on the same lane: then the way comes round to it.
    out.lanes.push_back(goal.lane);
    for (int l = cameFrom_[goal.lane]; l != start.lane; l = cameFrom_[l]) out.lanes.push_back(l);
    out.lanes.push_back(start.lane);
    std::reverse(out.lanes.begin(), out.lanes.end());
  }
  const auto& lanes = network_.Lanes();
  for (size_t i = 0; i < out.lanes.size(); ++i) {
    const RoadLane& lane = lanes[out.lanes[i]];
    float a = i == 0 ? start.s : 0.0f;
    float b = i + 1 == out.lanes.size() ? goal.s : lane.Length();
    out.points.push_back(lane.PointAt(a));
    for (size_t k = 0; k < lane.points.size(); ++k) {
      if (lane.distances[k] > a && lane.distances[k] < b) out.points.push_back(lane.points[k]);
    }
    out.points.push_back(lane.PointAt(b));
  }
}

}  // namespace wh
