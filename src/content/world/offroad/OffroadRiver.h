// The river: water in its channel, a rail along each bank that keeps a bus out of it (broken
// only where a track crosses), and a bridge of planks on piers wherever a track crosses.
#pragma once

namespace wh {

class OffroadGround;
class RoadNetwork;
class Transform;
struct OffroadMap;

class OffroadRiver {
 public:
  // Returns how many bridges it built.
  static int Build(Transform* parent, const OffroadMap& map, const RoadNetwork& network,
                   const OffroadGround& ground);
};

}  // namespace wh
