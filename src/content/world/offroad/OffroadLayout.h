// Where play happens on the off-road map: the stops (snapped onto the lane beside them, a post
// at each platform), free-drive start poses, pick-and-drop routes, cash spots along the
// tracks and walkways at the stops. Items off every track, inside a building or naming an
// unknown stop are reported and left out.
#pragma once

#include <string>
#include <vector>

#include "content/world/WorldLayout.h"

namespace wh {

class OffroadGround;
class RoadNetwork;
struct BuildingFootprint;
struct LanePoint;
struct OffroadMap;

class OffroadLayout {
 public:
  // Farthest a stop or start may lie from a lane's centre and still be put on it.
  static constexpr float kOnTrack = 8.0f;

  OffroadLayout(const OffroadMap& map, const RoadNetwork& network, const OffroadGround& ground,
                const std::vector<BuildingFootprint>& buildings,
                std::vector<std::string>& problems);

  void Fill(Transform* root, WorldLayout& layout);

 private:
  void Problem(const std::string& what, const std::string& text);
  // The pose on the lane nearest `p`, or false (with a problem) when `p` is in a building or
  // off every track.
  bool Snap(const std::string& what, const Vector3& p, WorldPose& pose, LanePoint* where);
  void Stops(Transform* root, WorldLayout& layout);
  void Starts(WorldLayout& layout);
  void Levels(WorldLayout& layout);
  void Pickups(WorldLayout& layout);

  const OffroadMap& map_;
  const RoadNetwork& network_;
  const OffroadGround& ground_;
  const std::vector<BuildingFootprint>& buildings_;
  std::vector<std::string>& problems_;
};

}  // namespace wh
