// A* over the lane graph: a lane's cost is its length; the estimate is the straight line from
// the lane's start to the goal, which never overstates the distance left. Moving over to a lane
// beside is an edge too, costing a few metres, so that a route may change lanes for its turn.
#include "platform/packages/roads/RouteFinder.h"

#include <algorithm>

namespace wh {
namespace {

bool Later(const auto& a, const auto& b) {
  return a.f > b.f;
}

constexpr float kLaneChangeCost = 5.0f;

bool Beside(const RoadLane& a, int b) {
  return b != kNoLane && (a.left == b || a.right == b);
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
  auto reach = [&](int lane, float g, int from) {
    if (visit_[lane] == stamp_ && cost_[lane] <= g) return;
    visit_[lane] = stamp_;
    cost_[lane] = g;
    cameFrom_[lane] = from;
    float h = Vector3::Distance(lanes[lane].points.front(), goal.point);
    open_.push_back({g + h, lane});
    std::push_heap(open_.begin(), open_.end(), Later<Open, Open>);
  };
  const RoadLane& first = lanes[start.lane];
  for (int next : first.next) reach(next, first.Length() - start.s, start.lane);
  // A lane beside the start is joined where the start is: as if its start lay start.s behind.
  for (int side : {first.left, first.right}) {
    if (side != kNoLane) reach(side, kLaneChangeCost - start.s, start.lane);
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
    for (int next : lane.next) reach(next, g + lane.Length(), top.lane);
    for (int side : {lane.left, lane.right}) {
      if (side != kNoLane && side != start.lane) reach(side, g + kLaneChangeCost, top.lane);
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
  float carried = start.s;  // where along a lane the way joins it from the lane beside
  for (size_t i = 0; i < out.lanes.size(); ++i) {
    const RoadLane& lane = lanes[out.lanes[i]];
    float a = i == 0 ? start.s : carried;
    carried = 0.0f;
    if (i + 1 < out.lanes.size() && Beside(lane, out.lanes[i + 1])) {
      out.points.push_back(lane.PointAt(a));
      carried = a;
      continue;
    }
    float b = i + 1 == out.lanes.size() ? goal.s : lane.Length();
    out.points.push_back(lane.PointAt(a));
    for (size_t k = 0; k < lane.points.size(); ++k) {
      if (lane.distances[k] > a && lane.distances[k] < b) out.points.push_back(lane.points[k]);
    }
    out.points.push_back(lane.PointAt(b));
  }
}

}  // namespace wh
