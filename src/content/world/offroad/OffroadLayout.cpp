/*
 * Moves the places a map names onto the road network's lanes and writes the resulting poses,
 * routes and cash spots into a WorldLayout. Fill runs its steps in a fixed order: Stops goes first
 * because Levels refers to entries of layout.stops by index and Pickups keeps cash away from them.
 * Stops, Starts and Levels pass positions through Snap, which adds to the shared problem list and
 * returns false for one it cannot use, so the caller skips that item. The object holds only
 * references, so everything given to the constructor must outlive it.
 */
#include "content/world/offroad/OffroadLayout.h"

#include <fmt/format.h>

#include <cmath>

#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/offroad/OffroadVillages.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Stops and cash keep this far from a lane's ends, out of the junctions.
constexpr float kEndClearance = 18.0f;
// The platform stands this far right of the lane's edge.
constexpr float kPlatformOffset = 2.0f;
constexpr float kWalkwayHalfLength = 30.0f;

// Dropping y before the cross product keeps the result level on a slope, so offsets along it are
// horizontal metres. A heading of (0, 0, 1) gives (1, 0, 0).
Vector3 RightOf(const Vector3& heading) {
  return Vector3::Cross(Vector3::Up(), Vector3(heading.x, 0.0f, heading.z)).Normalized();
}

void StopPost(Transform* parent, const std::string& name, const Vector3& at) {
  // Function statics: the meshes and materials are made on the first call and shared by every
  // post, so changing one changes all the posts.
  static auto pole = MeshBuilder::Cylinder(0.06f, 2.6f, 8);
  static auto sign = MeshBuilder::Box({0.6f, 0.45f, 0.05f});
  static auto grey = std::make_shared<Material>(Color(0.5f, 0.5f, 0.52f), "Stop pole");
  static auto plate = [] {
    auto m = std::make_shared<Material>(Color(0.95f, 0.8f, 0.1f), "Stop sign");
    m->emissionColor = Color(0.15f, 0.12f, 0.0f);
    return m;
  }();
  GameObject* stop = GameObject::Create(fmt::format("Stop {}", name), parent);
  stop->transform->SetLocalPosition(at);
  GameObject* p = GameObject::Create("Pole", stop->transform);
  p->transform->SetLocalPosition({0.0f, 1.3f, 0.0f});
  p->AddComponent<MeshFilter>()->mesh = pole;
  p->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
  GameObject* s = GameObject::Create("Sign", stop->transform);
  s->transform->SetLocalPosition({0.0f, 2.4f, 0.0f});
  s->AddComponent<MeshFilter>()->mesh = sign;
  s->AddComponent<MeshRenderer>()->SetSharedMaterial(plate);
}

}  // namespace

OffroadLayout::OffroadLayout(const OffroadMap& map, const RoadNetwork& network,
                             const OffroadGround& ground,
                             const std::vector<BuildingFootprint>& buildings,
                             std::vector<std::string>& problems)
    : map_(map), network_(network), ground_(ground), buildings_(buildings), problems_(problems) {}

void OffroadLayout::Problem(const std::string& what, const std::string& text) {
  problems_.push_back(fmt::format("map '{}': {}: {}", map_.name, what, text));
}

bool OffroadLayout::Snap(const std::string& what, const Vector3& p, WorldPose& pose,
                         LanePoint* where) {
  // The point is tested as the map gives it, before it is moved to a lane. On any failure `pose`
  // and `where` stay untouched.
  for (const BuildingFootprint& b : buildings_) {
    if (b.Contains(p)) {
      Problem(what, fmt::format("lies inside building '{}'; left out", b.name));
      return false;
    }
  }
  const LanePoint near = network_.Nearest(p);
  if (near.lane == kNoLane || near.distance > kOnTrack) {
    Problem(what,
            near.lane == kNoLane
                ? std::string("there is no track to put it on; left out")
                : fmt::format("lies {:.0f} m from the nearest track (at most {:.0f}); left out",
                              near.distance, kOnTrack));
    return false;
  }
  const RoadLane& lane = network_.Lane(near.lane);
  // std::clamp needs its low bound no higher than its high one, so lanes of 36 m or less take
  // their middle instead. On a 100 m lane s = 5 becomes 18; a 30 m lane gives 15.
  const float s = lane.Length() > 2.0f * kEndClearance
                      ? std::clamp(near.s, kEndClearance, lane.Length() - kEndClearance)
                      : lane.Length() * 0.5f;
  const Vector3 heading = lane.HeadingAt(s);
  pose.position = lane.PointAt(s);
  pose.yaw = std::atan2(heading.x, heading.z) * Mathf::kRad2Deg;
  // Hands out the clamped s, not near.s, so Stops lays the platform and walkway around the very
  // point where the bus stands.
  if (where) *where = {near.lane, s, pose.position, near.distance};
  return true;
}

void OffroadLayout::Stops(Transform* root, WorldLayout& layout) {
  Transform* posts = GameObject::Create("Stops", root)->transform;
  for (const OffroadPlace& place : map_.stops) {
    const std::string what = fmt::format("stop '{}'", place.name);
    WorldStop stop;
    LanePoint where;
    if (!Snap(what, place.point, stop.bus, &where)) continue;
    const RoadLane& lane = network_.Lane(where.lane);
    const Vector3 right = RightOf(lane.HeadingAt(where.s));
    stop.name = place.name;
    stop.platform = stop.bus.position + right * (lane.width * 0.5f + kPlatformOffset);
    // The lane's y belongs to its centre line, so the height is read again from the ground at the
    // platform itself.
    stop.platform.y = ground_.HeightAt(stop.platform.x, stop.platform.z);
    StopPost(posts, place.name, stop.platform);
    // A walkway along the platform side, for people waiting and walking by.
    std::vector<Vector3> walk;
    for (float d = -kWalkwayHalfLength; d <= kWalkwayHalfLength; d += 5.0f) {
      // Near a lane's end the walkway is cut short by repeating points: with where.s = 18 the
      // offsets -30, -25 and -20 all land on s = 0.
      const float s = std::clamp(where.s + d, 0.0f, lane.Length());
      Vector3 w =
          lane.PointAt(s) + RightOf(lane.HeadingAt(s)) * (lane.width * 0.5f + kPlatformOffset);
      w.y = ground_.HeightAt(w.x, w.z);
      walk.push_back(w);
    }
    layout.walkways.push_back(std::move(walk));
    layout.stops.push_back(std::move(stop));
  }
}

void OffroadLayout::Starts(WorldLayout& layout) {
  for (const OffroadPlace& place : map_.starts) {
    WorldPose pose;
    if (Snap(place.name, place.point, pose, nullptr)) layout.freeDriveStarts.push_back(pose);
  }
}

void OffroadLayout::Levels(WorldLayout& layout) {
  for (const OffroadLevel& level : map_.levels) {
    WorldLevelRoute route;
    if (!Snap(fmt::format("{}: start", level.name), level.start, route.start, nullptr)) continue;
    for (const std::string& name : level.stops) {
      int found = -1;
      // Searches the stops that were really placed, so one refused by Snap counts as unknown here.
      // The index is into layout.stops, which can differ from the position in map_.stops.
      for (size_t i = 0; i < layout.stops.size(); ++i) {
        if (layout.stops[i].name == name) found = static_cast<int>(i);
      }
      if (found < 0) {
        Problem(level.name,
                fmt::format("no stop '{}' on the map; the route goes without it", name));
        continue;
      }
      route.stops.push_back(found);
    }
    if (route.stops.empty()) {
      Problem(level.name, "no stop left to serve; left out");
      continue;
    }
    layout.levels.push_back(std::move(route));
  }
}

// Cash at even spacing over all the tracks' length, on the lane, clear of junctions and stops.
void OffroadLayout::Pickups(WorldLayout& layout) {
  if (map_.pickups <= 0) return;
  float total = 0.0f;
  for (int id = 0; id < network_.RoadLaneCount(); id += 2) {
    total += std::max(0.0f, network_.Lane(id).Length() - 2.0f * kEndClearance);
  }
  if (total <= 0.0f) return;
  const float spacing = total / static_cast<float>(map_.pickups);
  // Starts half a spacing in, so both ends of the run get the same margin. With usable lengths 100
  // and 200 and three pickups, spacing is 100 and cash falls at 50, 150 and 250: s = 68 on the
  // first lane, 68 and 168 on the second.
  float next = spacing * 0.5f, walked = 0.0f;
  for (int id = 0; id < network_.RoadLaneCount(); id += 2) {
    const RoadLane& lane = network_.Lane(id);
    const float usable = std::max(0.0f, lane.Length() - 2.0f * kEndClearance);
    while (next < walked + usable && static_cast<int>(layout.pickupSpots.size()) < map_.pickups) {
      Vector3 p = lane.PointAt(kEndClearance + next - walked);
      for (const WorldStop& s : layout.stops) {
        // Nudge cash off a stop's bay so collecting it does not need a stop.
        if (Vector3::Distance(s.bus.position, p) < 20.0f) {
          // The shift is counted from the spot's first position, so a second stop nearby does not
          // add another 25 m. `next` is left alone, which keeps the spacing of the later spots.
          p = lane.PointAt(
              std::min(lane.Length() - kEndClearance, kEndClearance + next - walked + 25.0f));
        }
      }
      layout.pickupSpots.push_back(p);
      next += spacing;
    }
    walked += usable;
  }
}

void OffroadLayout::Fill(Transform* root, WorldLayout& layout) {
  Stops(root, layout);
  Starts(layout);
  Levels(layout);
  Pickups(layout);
}

}  // namespace wh
