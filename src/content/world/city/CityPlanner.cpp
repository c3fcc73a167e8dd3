// Places are snapped to the nearest lane; poses take the lane's heading there.
#include "content/world/city/CityPlanner.h"

#include <fmt/format.h>

#include <cmath>

#include "content/world/city/CityBlocks.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {
namespace {

// A level's bus starts this far before its first stop, on the same lane.
constexpr float kLevelRunUp = 60.0f;
// In metres, applied both between two pickups and between a pickup and a stop's bus position.
constexpr float kPickupSpacing = 25.0f;

// Horizontal right-hand side of a heading: facing +z (0, 0, 1) gives +x (1, 0, 0). The result has
// the heading's horizontal length, so offsets in metres need a unit heading.
Vector3 RightOf(const Vector3& h) {
  return {h.z, 0.0f, -h.x};
}

}  // namespace

// Being const does not stop this from appending to problems_, which is a reference to the caller's
// list. A building hit is reported before any lane is looked at, so each rejected place adds
// exactly one problem.
CityPlanner::Snap CityPlanner::SnapToLane(const CityPlace& place, const char* kind) const {
  const Vector3 p{place.x, 0.0f, place.z};
  for (const CityBuilding& b : buildings_) {
    if (b.Contains(place.x, place.z)) {
      problems_.push_back(fmt::format("map '{}': {} '{}': ({}, {}) is inside a building; left out",
                                      map_.name, kind, place.name, place.x, place.z));
      return {};
    }
  }
  const RoadNetwork& network = *map_.roads;
  Snap best;
  float bestSqr = 1e30f, width = 0.0f;
  for (int id = 0; id < network.RoadLaneCount(); ++id) {
    const RoadLane& lane = network.Lane(id);
    // A place that names a road competes only among that road's lanes, even if another road is
    // nearer.
    if (!place.road.empty() && lane.road != place.road) continue;
    float sqr = 0.0f;
    float s = lane.Project(p, sqr);
    // The strict comparison lets the lower lane id win a tie. The width is kept with the winner
    // because the distance check below depends on it.
    if (sqr < bestSqr) bestSqr = sqr, best = {id, s}, width = lane.width;
  }
  // The limit is a full lane width from the lane's line plus 5 cm: a 3.5 m lane accepts places up
  // to 3.55 m away. With no candidate lane at all, such as an unknown road name, the message
  // carries no distance.
  if (best.lane < 0 || std::sqrt(bestSqr) > width + 0.05f) {
    problems_.push_back(fmt::format(
        "map '{}': {} '{}': ({}, {}) is off every road{}; left out", map_.name, kind, place.name,
        place.x, place.z,
        best.lane < 0 ? "" : fmt::format(" ({:.1f} m from the nearest lane)", std::sqrt(bestSqr))));
    return {};
  }
  return best;
}

// Height comes from the terrain plus the road's lift, not from the lane's own points. Yaw is
// measured from +z towards +x, so a heading of +z gives 0 degrees and +x gives 90.
WorldPose CityPlanner::PoseOn(int lane, float s) const {
  const RoadLane& l = map_.roads->Lane(lane);
  Vector3 p = l.PointAt(s), h = l.HeadingAt(s);
  p.y = terrain_.HeightAt(p.x, p.z) + CityStreets::kRoadLift;
  return {p, std::atan2(h.x, h.z) * 57.2957795f};
}

// Keeps the map's order but skips rejected stops, so an index into the result can differ from the
// index in the map. Levels stores indices into this result.
std::vector<WorldStop> CityPlanner::Stops() const {
  std::vector<WorldStop> out;
  for (const CityPlace& place : map_.stops) {
    Snap snap = SnapToLane(place, "stop");
    if (snap.lane < 0) continue;
    const RoadLane& lane = map_.roads->Lane(snap.lane);
    const CityRoadShape* shape = map_.Shape(lane.road);
    WorldStop stop;
    stop.name = place.name;
    stop.bus = PoseOn(snap.lane, snap.s);
    // The bus stands in the kerb-side lane; the platform is a little past the kerb.
    const Vector3 h = lane.HeadingAt(snap.s);
    const float half = shape ? shape->HalfWidth() : lane.width;
    const float laneWidth = shape ? shape->laneWidth : lane.width;
    // How far the lane runs right of the road's centre line, whatever lanes the network has.
    float fromCentre = 0.5f * lane.width;
    if (shape) {
      // The centre line is wrapped in a temporary lane so that Project can measure how far the
      // snapped bus is from it.
      RoadLane centre;
      centre.points = shape->centre;
      centre.Measure(RoadNetwork::kLateralAcceleration);
      float sqr = 0.0f;
      centre.Project(stop.bus.position, sqr);
      fromCentre = std::sqrt(sqr);
    }
    // Moves the bus sideways to the middle of the outermost lane. With half 7, lane width 3.5 and
    // the snapped lane 1.75 from the centre, the shift is 7 - 1.75 - 1.75 = 3.5 m. Without a road
    // shape the terms cancel and the bus stays on its lane.
    Vector3 kerbLane = stop.bus.position + RightOf(h) * (half - 0.5f * laneWidth - fromCentre);
    kerbLane.y = terrain_.HeightAt(kerbLane.x, kerbLane.z) + CityStreets::kRoadLift;
    stop.bus.position = kerbLane;
    // Half a lane reaches the road's edge and 1.2 m more lands on the pavement. Height is sampled
    // again there, since the ground may differ from that under the bus.
    stop.platform = kerbLane + RightOf(h) * (0.5f * laneWidth + 1.2f);
    stop.platform.y =
        terrain_.HeightAt(stop.platform.x, stop.platform.z) + CityStreets::kKerbHeight + 0.15f;
    out.push_back(stop);
  }
  return out;
}

std::vector<WorldPose> CityPlanner::Starts() const {
  std::vector<WorldPose> out;
  for (const CityPlace& place : map_.starts) {
    Snap snap = SnapToLane(place, "start");
    if (snap.lane >= 0) out.push_back(PoseOn(snap.lane, snap.s));
  }
  return out;
}

// The stop indices written here refer to the vector passed in, so callers must keep that same list
// and order. A route with an unknown stop is dropped whole, and later routes then move up in the
// result.
std::vector<WorldLevelRoute> CityPlanner::Levels(const std::vector<WorldStop>& stops) const {
  std::vector<WorldLevelRoute> out;
  for (size_t r = 0; r < map_.routes.size(); ++r) {
    WorldLevelRoute route;
    bool whole = true;
    for (const std::string& name : map_.routes[r]) {
      int found = -1;
      for (size_t i = 0; i < stops.size(); ++i) {
        // The search does not end at a match, so with duplicate names the last stop wins.
        if (stops[i].name == name) found = static_cast<int>(i);
      }
      if (found < 0) {
        problems_.push_back(fmt::format("map '{}': level {}: no stop '{}'; the level is left out",
                                        map_.name, r + 1, name));
        whole = false;
        break;
      }
      route.stops.push_back(found);
    }
    if (!whole) continue;
    const WorldStop& first = stops[static_cast<size_t>(route.stops[0])];
    LanePoint at = map_.roads->Nearest(first.bus.position);
    // The run-up is cut short near the lane's beginning: a stop at 100 m starts the bus at 40 m,
    // one at 30 m starts it at 2 m.
    route.start = PoseOn(at.lane, std::max(2.0f, at.s - kLevelRunUp));
    out.push_back(std::move(route));
  }
  return out;
}

// Draws random lane points and keeps those that are not crowded, giving up after 20 tries per
// wanted spot. The result may therefore hold fewer than `count`, and changing the number or order
// of draws changes the spots for a given seed.
std::vector<Vector3> CityPlanner::Pickups(uint64_t seed, int count,
                                          const std::vector<WorldStop>& stops) const {
  std::vector<Vector3> out;
  const RoadNetwork& network = *map_.roads;
  if (network.RoadLaneCount() == 0) return out;
  Rng rng;
  rng.Seed(seed, 0x63617368u);
  auto crowded = [&](const Vector3& p) {
    for (const WorldStop& s : stops) {
      if (Vector3::Distance(p, s.bus.position) < kPickupSpacing) return true;
    }
    for (const Vector3& q : out) {
      if (Vector3::Distance(p, q) < kPickupSpacing) return true;
    }
    return false;
  };
  // A bounded number of draws, so a tiny map gives fewer spots rather than spinning.
  for (int tries = 0; tries < count * 20 && static_cast<int>(out.size()) < count; ++tries) {
    const RoadLane& lane = network.Lane(rng.Range(0, network.RoadLaneCount()));
    // Spots keep 15 m from both lane ends, so the shortest accepted lane, 40 m, still leaves the
    // stretch from 15 to 25 m. A skipped lane uses up a try.
    if (lane.Length() < 40.0f) continue;
    Vector3 p = PoseOn(lane.id, rng.Range(15.0f, lane.Length() - 15.0f)).position;
    if (!crowded(p)) out.push_back(p);
  }
  return out;
}

}  // namespace wh
