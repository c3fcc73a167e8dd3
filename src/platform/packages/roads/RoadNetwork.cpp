// Building the network (lanes offset to the right, trimmed at stop lines, connectors through
// junctions with their conflicts) and its point queries.
#include "platform/packages/roads/RoadNetwork.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

// Right of a horizontal heading in our left-handed frame (facing +z, right is +x).
Vector3 RightOf(const Vector3& d) {
  return Vector3{d.z, 0.0f, -d.x}.Normalized();
}

std::vector<Vector3> OffsetRight(const std::vector<Vector3>& path, float offset) {
  std::vector<Vector3> out(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    Vector3 in = i > 0 ? (path[i] - path[i - 1]).Normalized() : Vector3::Zero();
    Vector3 on = i + 1 < path.size() ? (path[i + 1] - path[i]).Normalized() : Vector3::Zero();
    out[i] = path[i] + RightOf(in + on) * offset;
  }
  return out;
}

// The part of a measured polyline between distances a and b.
std::vector<Vector3> Cut(const RoadLane& whole, float a, float b) {
  std::vector<Vector3> out{whole.PointAt(a)};
  for (size_t i = 0; i < whole.points.size(); ++i) {
    if (whole.distances[i] > a && whole.distances[i] < b) out.push_back(whole.points[i]);
  }
  out.push_back(whole.PointAt(b));
  return out;
}

float SegmentSqrDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float len2 = dx * dx + dz * dz;
  float t =
      len2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
  return ex * ex + ez * ez;
}

// Whether two connector paths come closer than a car's width anywhere.
bool PathsTouch(const RoadLane& a, const RoadLane& b, float clearance) {
  float c2 = clearance * clearance;
  for (const Vector3& p : a.points) {
    for (size_t i = 0; i + 1 < b.points.size(); ++i) {
      if (SegmentSqrDistance(p, b.points[i], b.points[i + 1]) < c2) return true;
    }
  }
  for (const Vector3& p : b.points) {
    for (size_t i = 0; i + 1 < a.points.size(); ++i) {
      if (SegmentSqrDistance(p, a.points[i], a.points[i + 1]) < c2) return true;
    }
  }
  return false;
}

// A quadratic curve from the end of one lane to the start of the next, bending about the
// point where their headings cross.
std::vector<Vector3> Bend(const Vector3& p0, const Vector3& h0, const Vector3& p2,
                          const Vector3& h2) {
  float cross = h0.x * h2.z - h0.z * h2.x;
  Vector3 control = (p0 + p2) * 0.5f;
  if (std::fabs(cross) > 0.05f) {
    Vector3 d = p2 - p0;
    float t = (d.x * h2.z - d.z * h2.x) / cross;
    control = p0 + h0 * t;
  }
  constexpr int kSamples = 8;
  std::vector<Vector3> out;
  for (int i = 0; i <= kSamples; ++i) {
    float t = static_cast<float>(i) / kSamples;
    float u = 1.0f - t;
    out.push_back(p0 * (u * u) + control * (2.0f * u * t) + p2 * (t * t));
  }
  return out;
}

}  // namespace

int RoadNetwork::AddJunction(std::string name, const Vector3& position, float radius) {
  RoadJunction j;
  j.name = std::move(name);
  j.position = position;
  j.radius = radius;
  junctions_.push_back(std::move(j));
  return static_cast<int>(junctions_.size()) - 1;
}

int RoadNetwork::AddLane(RoadLane lane) {
  lane.id = static_cast<int>(lanes_.size());
  lane.Measure(kLateralAcceleration);
  lanes_.push_back(std::move(lane));
  return lanes_.back().id;
}

int RoadNetwork::AddRoad(const std::string& name, int from, int to, const std::vector<Vector3>& via,
                         float width, float speedLimit, bool giveWayAtFrom, bool giveWayAtTo) {
  const RoadJunction& a = junctions_[static_cast<size_t>(from)];
  const RoadJunction& b = junctions_[static_cast<size_t>(to)];
  std::vector<Vector3> centre{a.position};
  centre.insert(centre.end(), via.begin(), via.end());
  centre.push_back(b.position);
  int first = kNoLane;
  for (int dir = 0; dir < 2; ++dir) {
    RoadLane whole;
    whole.points = OffsetRight(centre, width * 0.5f);
    whole.Measure(kLateralAcceleration);
    float start = dir == 0 ? a.radius : b.radius;
    float end = whole.Length() - (dir == 0 ? b.radius : a.radius);
    if (end - start < 1.0f) return kNoLane;
    RoadLane lane;
    lane.road = name;
    lane.points = Cut(whole, start, end);
    lane.width = width;
    lane.speedLimit = speedLimit;
    lane.fromJunction = dir == 0 ? from : to;
    lane.toJunction = dir == 0 ? to : from;
    lane.giveWay = dir == 0 ? giveWayAtTo : giveWayAtFrom;
    int id = AddLane(std::move(lane));
    if (dir == 0) first = id;
    junctions_[static_cast<size_t>(lanes_[id].fromJunction)].outgoing.push_back(id);
    junctions_[static_cast<size_t>(lanes_[id].toJunction)].incoming.push_back(id);
    std::reverse(centre.begin(), centre.end());
  }
  roadLaneCount_ = static_cast<int>(lanes_.size());
  return first;
}

int RoadNetwork::AddSignal(int junction, std::vector<SignalPhase> phases) {
  SignalGroup g;
  g.junction = junction;
  g.phases = std::move(phases);
  signals_.push_back(std::move(g));
  int id = static_cast<int>(signals_.size()) - 1;
  junctions_[static_cast<size_t>(junction)].signal = id;
  return id;
}

bool RoadNetwork::TurnAllowed(const RoadJunction& j, const RoadLane& in,
                              const RoadLane& out) const {
  if (j.turns.empty()) {
    // No U-turns, except at a dead end where there is nothing else.
    return in.road != out.road || j.outgoing.size() == 1;
  }
  return std::find(j.turns.begin(), j.turns.end(), std::pair{in.road, out.road}) != j.turns.end();
}

void RoadNetwork::BuildConnectors(int junction) {
  RoadJunction& j = junctions_[static_cast<size_t>(junction)];
  for (int inId : j.incoming) {
    for (int outId : j.outgoing) {
      const RoadLane& in = lanes_[inId];
      const RoadLane& out = lanes_[outId];
      if (!TurnAllowed(j, in, out)) continue;
      if (static_cast<int>(j.connectors.size()) >= kMaxConnectorsPerJunction) break;
      RoadLane c;
      c.road = j.name;
      c.points = Bend(in.points.back(), in.HeadingAt(in.Length()), out.points.front(),
                      out.HeadingAt(0.0f));
      c.width = std::min(in.width, out.width);
      c.speedLimit = std::min(in.speedLimit, out.speedLimit);
      c.fromJunction = c.toJunction = c.junction = junction;
      c.connectorIndex = static_cast<int>(j.connectors.size());
      c.next.push_back(outId);
      int id = AddLane(std::move(c));
      lanes_[inId].next.push_back(id);
      junctions_[static_cast<size_t>(junction)].connectors.push_back(id);
    }
  }
  RoadJunction& k = junctions_[static_cast<size_t>(junction)];
  k.conflicts.assign(k.connectors.size(), 0u);
  for (size_t a = 0; a < k.connectors.size(); ++a) {
    for (size_t b = a + 1; b < k.connectors.size(); ++b) {
      const RoadLane& ca = lanes_[k.connectors[a]];
      const RoadLane& cb = lanes_[k.connectors[b]];
      // Two paths from one lane follow each other instead; the car ahead is their leader.
      bool sameStart = Vector3::Distance(ca.points.front(), cb.points.front()) < 0.1f;
      if (sameStart) continue;
      bool sameEnd = ca.next[0] == cb.next[0];
      if (sameEnd || PathsTouch(ca, cb, 2.2f)) {
        k.conflicts[a] |= 1u << b;
        k.conflicts[b] |= 1u << a;
      }
    }
  }
}

void RoadNetwork::Finish() {
  if (finished_) return;
  finished_ = true;
  for (int j = 0; j < static_cast<int>(junctions_.size()); ++j) BuildConnectors(j);
}

int RoadNetwork::FindJunction(std::string_view name) const {
  for (size_t i = 0; i < junctions_.size(); ++i) {
    if (junctions_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

LanePoint RoadNetwork::Nearest(const Vector3& p) const {
  LanePoint best;
  float bestSqr = 1e30f;
  for (int i = 0; i < roadLaneCount_; ++i) {
    float d2 = 0.0f;
    float s = lanes_[i].Project(p, d2);
    if (d2 < bestSqr) {
      bestSqr = d2;
      best.lane = i;
      best.s = s;
    }
  }
  if (best.lane != kNoLane) {
    best.point = lanes_[best.lane].PointAt(best.s);
    best.distance = std::sqrt(bestSqr);
  }
  return best;
}

SignalLight RoadNetwork::LightAtEnd(int lane) const {
  const RoadLane& l = lanes_[static_cast<size_t>(lane)];
  if (l.IsConnector() || l.toJunction < 0) return SignalLight::Off;
  int signal = junctions_[static_cast<size_t>(l.toJunction)].signal;
  return signal < 0 ? SignalLight::Off : signals_[static_cast<size_t>(signal)].LightFor(lane);
}

void RoadNetwork::AdvanceSignals(float dt) {
  for (SignalGroup& g : signals_) g.Advance(dt);
}

void RoadNetwork::SetSignalsRunning(bool running) {
  for (SignalGroup& g : signals_) g.SetRunning(running);
}

}  // namespace wh
