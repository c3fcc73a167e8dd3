// Building the network (lanes offset to the right, trimmed at stop lines, connectors through
// junctions with their conflicts) and its point queries.
#include "platform/packages/roads/RoadNetwork.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

// Right of a horizontal heading in our left-handed frame (facing +z, right is +x).
Vector3 RightOf(const Vector3& d) {
  // Height is dropped before normalising, so a lane on a slope is shifted level.
  return Vector3{d.z, 0.0f, -d.x}.Normalized();
}

// Each point moves along the right of the summed unit directions of the segments before and after
// it, so a bend is shifted along its bisector. The end points have one such segment and use that
// alone. A negative offset shifts to the left.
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
  // The ends are interpolated at exactly a and b, and the strict tests below keep a vertex lying
  // on either from being added twice. With vertices at 0, 7, 20 and a = 7, b = 13, the result is
  // just the two interpolated points.
  std::vector<Vector3> out{whole.PointAt(a)};
  for (size_t i = 0; i < whole.points.size(); ++i) {
    if (whole.distances[i] > a && whole.distances[i] < b) out.push_back(whole.points[i]);
  }
  out.push_back(whole.PointAt(b));
  return out;
}

// Works in the x-z plane, ignoring height. Clamping t makes a point beyond either end measure to
// that end, and a segment of zero length is treated as the point a instead of dividing by zero.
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
  // The paths are tested both ways round, because the vertex that comes close may belong to either
  // one.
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
  // Solves p0 + h0 * t for the point on the line through p2 along h2. From (0, 0) heading +z to
  // (7, 7) heading +x, cross is -1 and t is 7, so the control point is (0, 7), the corner.
  // Headings nearly parallel have no usable crossing, so the midpoint stays and the curve becomes
  // a straight line.
  float cross = h0.x * h2.z - h0.z * h2.x;
  Vector3 control = (p0 + p2) * 0.5f;
  if (std::fabs(cross) > 0.05f) {
    Vector3 d = p2 - p0;
    float t = (d.x * h2.z - d.z * h2.x) / cross;
    control = p0 + h0 * t;
  }
  // Eight steps give nine points. At t = 0 and t = 1 the weights reduce to p0 and p2 alone, so the
  // connector meets both lanes without a gap.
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
  // The id is the lane's index in lanes_, which the lookups rely on, so lanes may be appended but
  // not removed or reordered. Appending can move the storage: a reference into lanes_ must not be
  // used after this call.
  lane.id = static_cast<int>(lanes_.size());
  lane.Measure(kLateralAcceleration);
  lanes_.push_back(std::move(lane));
  return lanes_.back().id;
}

int RoadNetwork::AddRoad(const std::string& name, int from, int to, const std::vector<Vector3>& via,
                         float width, float speedLimit, bool giveWayAtFrom, bool giveWayAtTo) {
  RoadSpec spec;
  spec.name = name;
  spec.from = from;
  spec.to = to;
  spec.via = via;
  spec.width = width;
  spec.speedLimit = speedLimit;
  spec.giveWayAtFrom = giveWayAtFrom;
  spec.giveWayAtTo = giveWayAtTo;
  return AddRoad(spec);
}

// Both junctions must exist already, since their indices are used unchecked. Lanes are planned in
// driving order per direction, then registered and linked to their neighbours.
int RoadNetwork::AddRoad(const RoadSpec& spec) {
  std::vector<Vector3> centre{junctions_[static_cast<size_t>(spec.from)].position};
  centre.insert(centre.end(), spec.via.begin(), spec.via.end());
  centre.push_back(junctions_[static_cast<size_t>(spec.to)].position);
  const int lanes = std::clamp(spec.lanes, 1, kMaxLanes);
  const int directions = spec.oneway ? 1 : 2;
  const int roadIndex = static_cast<int>(roads_.size());
  // Every lane is measured before any is added, so that a road comes whole or not at all.
  std::vector<RoadLane> planned;
  for (int dir = 0; dir < directions; ++dir) {
    const int start = dir == 0 ? spec.from : spec.to;
    const int end = dir == 0 ? spec.to : spec.from;
    // For lanes 3.5 wide, two each way lie 1.75 and 5.25 right of the centre line, while two
    // one-way lanes lie at -1.75 and 1.75.
    for (int k = 0; k < lanes; ++k) {
      // Two-way lanes fill the right of the centre line; one-way lanes straddle it.
      float offset = spec.oneway ? (static_cast<float>(k) + 0.5f - 0.5f * lanes) * spec.width
                                 : (static_cast<float>(k) + 0.5f) * spec.width;
      RoadLane whole;
      whole.points = OffsetRight(centre, offset);
      whole.Measure(kLateralAcceleration);
      // Trimming follows the shift, so the radii are measured along the lane itself, which in a
      // bend differs in length from the centre line. A straight road between centres 14 apart with
      // radii of 7 leaves nothing, and the road is refused before anything was stored.
      float a = junctions_[static_cast<size_t>(start)].radius;
      float b = whole.Length() - junctions_[static_cast<size_t>(end)].radius;
      if (b - a < 1.0f) return kNoLane;
      RoadLane lane;
      lane.road = spec.name;
      lane.points = Cut(whole, a, b);
      lane.width = spec.width;
      lane.speedLimit = spec.speedLimit;
      lane.fromJunction = start;
      lane.toJunction = end;
      // A lane gives way where it arrives: forward lanes at `to`, backward lanes at `from`.
      lane.giveWay = dir == 0 ? spec.giveWayAtTo : spec.giveWayAtFrom;
      lane.roadIndex = roadIndex;
      lane.laneIndex = k;
      lane.laneCount = lanes;
      lane.offset = offset;
      planned.push_back(std::move(lane));
    }
    // Turning the centre line round makes the second pass run in its own driving direction, so the
    // same rightward offset puts its lanes on the other side.
    std::reverse(centre.begin(), centre.end());
  }
  RoadInfo info;
  info.name = spec.name;
  info.from = spec.from;
  info.to = spec.to;
  info.width = spec.width;
  info.lanes = lanes;
  info.oneway = spec.oneway;
  // Forward lanes come first in `planned`, so ids run on from the leftmost lane within each
  // direction. BuildConnectors depends on this to group exits.
  for (size_t i = 0; i < planned.size(); ++i) {
    int id = AddLane(std::move(planned[i]));
    (static_cast<int>(i) < lanes ? info.forward : info.backward).push_back(id);
    junctions_[static_cast<size_t>(lanes_[id].fromJunction)].outgoing.push_back(id);
    junctions_[static_cast<size_t>(lanes_[id].toJunction)].incoming.push_back(id);
  }
  for (const std::vector<int>* way : {&info.forward, &info.backward}) {
    for (size_t k = 0; k + 1 < way->size(); ++k) {
      lanes_[(*way)[k]].right = (*way)[k + 1];
      lanes_[(*way)[k + 1]].left = (*way)[k];
    }
  }
  // Index 0 is the leftmost lane of its direction, so these two are the ones that meet at the
  // centre line.
  if (!info.backward.empty()) {
    lanes_[info.forward[0]].oncoming = info.backward[0];
    lanes_[info.backward[0]].oncoming = info.forward[0];
  }
  roads_.push_back(std::move(info));
  // Connectors are appended by Finish, after the roads, so ids below this count are road lanes and
  // Nearest can stop there.
  roadLaneCount_ = static_cast<int>(lanes_.size());
  return roads_.back().forward[0];
}

// LightFor matches the phases against lane ids, so the roads have to be added before their green
// lanes can be named. A second signal for a junction takes over its index.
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
    if (in.road != out.road) return true;
    // A dead end is a junction where every outgoing lane belongs to the road the car came on.
    for (int other : j.outgoing) {
      if (lanes_[static_cast<size_t>(other)].road != in.road) return false;
    }
    return true;
  }
  // Once turns are listed the list alone decides, so a U-turn is possible here if its road is
  // paired with itself.
  return std::find(j.turns.begin(), j.turns.end(), std::pair{in.road, out.road}) != j.turns.end();
}

int RoadNetwork::AddConnector(int junction, int inId, int outId) {
  RoadJunction& j = junctions_[static_cast<size_t>(junction)];
  // A conflict mask has 32 bits, one per connector index, so a further connector could not be
  // represented. It is counted and left out.
  if (static_cast<int>(j.connectors.size()) >= kMaxConnectorsPerJunction) {
    ++j.droppedConnectors;
    return kNoLane;
  }
  const RoadLane& in = lanes_[static_cast<size_t>(inId)];
  const RoadLane& out = lanes_[static_cast<size_t>(outId)];
  RoadLane c;
  c.road = j.name;
  c.points =
      Bend(in.points.back(), in.HeadingAt(in.Length()), out.points.front(), out.HeadingAt(0.0f));
  c.width = std::min(in.width, out.width);
  c.speedLimit = std::min(in.speedLimit, out.speedLimit);
  c.fromJunction = c.toJunction = c.junction = junction;
  // Taken before the id is appended below, so it equals the connector's place in j.connectors and
  // its bit in the conflict masks.
  c.connectorIndex = static_cast<int>(j.connectors.size());
  c.source = inId;
  c.next.push_back(outId);
  int id = AddLane(std::move(c));
  // Looked up afresh, because AddLane may have moved the lanes that `in` and `out` refer to.
  lanes_[static_cast<size_t>(inId)].next.push_back(id);
  j.connectors.push_back(id);
  return id;
}

namespace {

enum class Turn { Straight, Left, Right, Back };

// For unit headings, up to 60 degrees off counts as straight and beyond about 134 as back. Between
// them the sign of the cross product decides: from +z to +x it is -1, a right turn.
Turn TurnOf(const Vector3& in, const Vector3& out) {
  float dot = Vector3::Dot(in, out);
  if (dot > 0.5f) return Turn::Straight;
  if (dot < -0.7f) return Turn::Back;
  return in.x * out.z - in.z * out.x < 0.0f ? Turn::Right : Turn::Left;
}

// The exit lane (by its place from the left) that lane `i` of `lanesIn` leads to for a turn, or
// -1 when cars make this turn from other lanes: right turns from the kerb lane into the kerb
// lane, left turns and U-turns from the leftmost lane into the leftmost, straight on lane by
// lane counted from the kerb.
int ExitLaneFor(Turn turn, int i, int lanesIn, int lanesOut) {
  switch (turn) {
    case Turn::Straight:
      // One lane into three gives 3 - 1 + 0 = 2, the kerb lane. Three into one gives -2, -1 and 0,
      // all raised to 0, so the lanes merge.
      return std::max(0, lanesOut - lanesIn + i);
    case Turn::Right:
      return i == lanesIn - 1 ? lanesOut - 1 : -1;
    case Turn::Left:
    case Turn::Back:
      return i == 0 ? 0 : -1;
  }
  return -1;
}

}  // namespace

void RoadNetwork::BuildConnectors(int junction) {
  const RoadJunction& j = junctions_[static_cast<size_t>(junction)];
  // The ways out, one per road direction, each with its lanes from the left.
  std::vector<std::vector<int>> exits;
  for (int outId : j.outgoing) {
    const RoadLane& out = lanes_[static_cast<size_t>(outId)];
    // Subtracting the place from the left gives the id of the leftmost lane, which is the same for
    // all lanes of one road direction.
    auto same = [&](const std::vector<int>& way) { return way[0] == outId - out.laneIndex; };
    auto way = std::find_if(exits.begin(), exits.end(), same);
    if (way == exits.end()) {
      exits.push_back({outId});
    } else {
      way->push_back(outId);
    }
  }
  const std::vector<int> incoming = j.incoming;
  for (int inId : incoming) {
    int made = 0;
    for (const std::vector<int>& way : exits) {
      // Fetched again on each pass, since AddConnector grows lanes_ and may move it.
      const RoadLane& in = lanes_[static_cast<size_t>(inId)];
      const RoadLane& out = lanes_[static_cast<size_t>(way[0])];
      if (!TurnAllowed(j, in, out)) continue;
      Turn turn = TurnOf(in.HeadingAt(in.Length()), out.HeadingAt(0.0f));
      int k = ExitLaneFor(turn, in.laneIndex, in.laneCount, static_cast<int>(way.size()));
      if (k >= 0) made += AddConnector(junction, inId, way[static_cast<size_t>(k)]) != kNoLane;
    }
    // A lane none of whose turns suits it still leads somewhere: to its own side of each exit.
    for (const std::vector<int>& way : exits) {
      // `made` is not raised in this loop, so the lane gets a connector to each allowed exit. An
      // example is the middle of three lanes where the road ahead ends: right turns need lane 2
      // and left turns lane 0, so lane 1 got none above.
      if (made > 0) break;
      const RoadLane& in = lanes_[static_cast<size_t>(inId)];
      if (!TurnAllowed(j, in, lanes_[static_cast<size_t>(way[0])])) continue;
      int k = std::min(in.laneIndex, static_cast<int>(way.size()) - 1);
      AddConnector(junction, inId, way[static_cast<size_t>(k)]);
    }
  }
  RoadJunction& k = junctions_[static_cast<size_t>(junction)];
  // For connectors leaving the same lane, sharedStart becomes the distance to the furthest sampled
  // point still within 2.2 of a sibling. Pairs are visited in both orders, so each connector gets
  // a value along its own length.
  for (int a : k.connectors) {
    for (int b : k.connectors) {
      RoadLane& ca = lanes_[static_cast<size_t>(a)];
      const RoadLane& cb = lanes_[static_cast<size_t>(b)];
      if (a == b || ca.source != cb.source) continue;
      for (size_t i = 0; i < ca.points.size(); ++i) {
        for (size_t e = 0; e + 1 < cb.points.size(); ++e) {
          if (SegmentSqrDistance(ca.points[i], cb.points[e], cb.points[e + 1]) < 2.2f * 2.2f) {
            ca.sharedStart = std::max(ca.sharedStart, ca.distances[i]);
          }
        }
      }
    }
  }
  k.conflicts.assign(k.connectors.size(), 0u);
  for (size_t a = 0; a < k.connectors.size(); ++a) {
    for (size_t b = a + 1; b < k.connectors.size(); ++b) {
      const RoadLane& ca = lanes_[k.connectors[a]];
      const RoadLane& cb = lanes_[k.connectors[b]];
      // Two paths from one lane follow each other instead; the car ahead is their leader.
      if (ca.source == cb.source) continue;
      // AddConnector gives a connector a single exit, so next[0] is enough to detect a merge.
      bool sameEnd = ca.next[0] == cb.next[0];
      if (sameEnd || PathsTouch(ca, cb, 2.2f)) {
        // The relation is kept symmetric: if connectors 0 and 2 cross, mask 0 gains the value 4
        // and mask 2 the value 1.
        k.conflicts[a] |= 1u << b;
        k.conflicts[b] |= 1u << a;
      }
    }
  }
}

void RoadNetwork::Finish() {
  // A second run would append another set of connectors to the same junctions.
  if (finished_) return;
  finished_ = true;
  for (int j = 0; j < static_cast<int>(junctions_.size()); ++j) BuildConnectors(j);
}

// Names are not required to be unique here; the first junction added wins.
int RoadNetwork::FindJunction(std::string_view name) const {
  for (size_t i = 0; i < junctions_.size(); ++i) {
    if (junctions_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

LanePoint RoadNetwork::Nearest(const Vector3& p) const {
  LanePoint best;
  float bestSqr = 1e30f;
  // Squared distances are compared and the root is taken once for the winner. On a tie the lower
  // lane id stays.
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
  // A connector's toJunction is the junction it crosses, so without this test it would be looked
  // up in that junction's signal and read as red unless a phase listed it.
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
