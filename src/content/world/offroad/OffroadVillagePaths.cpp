/*
 * A line of points is laid out in front of each building, set on the ground and tested point by
 * point against tracks, river, footprints and slope. The longest unbroken run that passes becomes
 * one walkway, appended to the caller's list. A run shorter than three points is dropped.
 */
#include "content/world/offroad/OffroadVillagePaths.h"

#include <cmath>

#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "platform/core/MathUtil.h"

namespace wh {
namespace {

constexpr float kFrontGap = 2.5f;     // from the facade to the path
constexpr float kPastCorners = 1.5f;  // the path runs on a little beyond the corners
constexpr float kStep = 4.0f;
constexpr float kTrackClearance = 3.5f;

// The 0.8 m margin is less than the 2.5 m front gap, so a building does not block the path along
// its own front. The slope limit of 0.9 is about 26 degrees.
bool Walkable(const OffroadMap& map, const OffroadGround& ground,
              const std::vector<BuildingFootprint>& buildings, const Vector3& p) {
  if (ground.TrackDistanceAt(p.x, p.z) < kTrackClearance) return false;
  if (map.hasRiver && ground.RiverDistanceAt(p.x, p.z) < map.river.width * 0.5f + 2.0f)
    return false;
  for (const BuildingFootprint& b : buildings) {
    if (b.Contains(p, 0.8f)) return false;
  }
  return ground.NormalAt(p.x, p.z).y > 0.9f;
}

}  // namespace

void OffroadVillagePaths::Add(const OffroadMap& map, const OffroadGround& ground,
                              const std::vector<BuildingFootprint>& buildings,
                              std::vector<std::vector<Vector3>>& walkways) {
  for (const BuildingFootprint& b : buildings) {
    // The front faces along the building's own +z.
    const float yaw = b.yaw * Mathf::kDeg2Rad;
    const Vector3 front{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 side{front.z, 0.0f, -front.x};
    const Vector3 middle = b.centre + front * (b.halfDepth + kFrontGap);
    const float half = b.halfWidth + kPastCorners;
    // Both ends are sampled: a half width of 4 gives 11 m, 3 steps and 4 points 3.67 m apart.
    const int steps = std::max(1, static_cast<int>(std::round(2.0f * half / kStep)));
    // The longest run of walkable points along the front.
    std::vector<Vector3> run, best;
    for (int i = 0; i <= steps; ++i) {
      Vector3 p = middle + side * (-half + 2.0f * half * static_cast<float>(i) / steps);
      p.y = ground.HeightAt(p.x, p.z);
      if (Walkable(map, ground, buildings, p)) {
        run.push_back(p);
        // Copied, since the next blocked point clears the run; of two equally long runs the first
        // stays.
        if (run.size() > best.size()) best = run;
      } else {
        run.clear();
      }
    }
    if (best.size() >= 3) walkways.push_back(std::move(best));
  }
}

}  // namespace wh
