// The tracks of the off-road map as driven: lanes raised onto the ground, and the track
// surfaces twice over, a dry set (dirt and gravel) and a rainy one (mud and wet gravel, darker
// and slippier), each with colliders of its own ground kinds and the table of what the tyres
// feel on them. Only the set of the day's weather is active.
#pragma once

#include <memory>

namespace wh {

class GameObject;
class OffroadGround;
class PhysicMaterial;
class RoadNetwork;
class Transform;
struct OffroadMap;

// The ground kinds of the map, by the names the tyres look them up with.
struct OffroadGroundKinds {
  std::shared_ptr<PhysicMaterial> dirt, gravel, mud, wetGravel, grass, planks, rock;
  static const OffroadGroundKinds& Get();
};

struct OffroadTrackSets {
  GameObject* dry = nullptr;
  GameObject* rainy = nullptr;
};

class OffroadTracks {
 public:
  // Every lane point (junction connectors too) at the height of the driving surface under it,
  // so traffic rises and falls with the tracks and crosses the bridges.
  static void LiftLanes(RoadNetwork& network, const OffroadGround& ground);
  static OffroadTrackSets Build(Transform* parent, const RoadNetwork& network,
                                const OffroadMap& map, const OffroadGround& ground, bool rainy);
};

}  // namespace wh
