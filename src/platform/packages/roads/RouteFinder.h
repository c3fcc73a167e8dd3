// Shortest routes on a road network (A* over lanes, distances in metres). Keeps its search
// arrays between queries, so planning again allocates nothing once it has run on the network.
#pragma once

#include <vector>

#include "platform/packages/roads/RoadNetwork.h"

namespace wh {

struct RoadRoute {
  std::vector<int> lanes;       // from the start's lane to the goal's lane
  std::vector<Vector3> points;  // the path to drive, from the start point to the goal point
  float length = 0.0f;
  bool found = false;
};

class RouteFinder {
 public:
  explicit RouteFinder(const RoadNetwork& network) : network_(network) {}
  // Plans from the lane point nearest `from` to the one nearest `to`; `out` is overwritten.
  bool Find(const Vector3& from, const Vector3& to, RoadRoute& out);
  bool Find(const LanePoint& start, const LanePoint& goal, RoadRoute& out);

 private:
  struct Open {
    float f;
    int lane;
  };
  void Prepare();
  void Emit(const LanePoint& start, const LanePoint& goal, bool direct, RoadRoute& out);

  const RoadNetwork& network_;
  std::vector<float> cost_;  // distance to the start of each lane
  std::vector<int> cameFrom_;
  std::vector<unsigned> visit_;  // query stamp per lane, so arrays need no clearing
  std::vector<Open> open_;
  unsigned stamp_ = 0;
};

}  // namespace wh
