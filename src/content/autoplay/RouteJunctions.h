// The junctions on a route: where along the path the bus reaches each stop line, and whether
// it may go on there: not on a red light (nor on amber while it can still stop), not while a
// car stands inside the junction, and, turning left, not while a car comes the other way: a
// car and the bus that meet half-way through a turn wait for each other for ever.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class Collider;
class PathAhead;
class RoadNetwork;
struct RoadRoute;

class RouteJunctions {
 public:
  // Finds the route's stop lines on `path` (the route's own points); keeps its arrays.
  void Assign(const RoadNetwork& network, const RoadRoute& route, const PathAhead& path);
  void Clear() { lines_.clear(); }
  // Distance along the path of the next stop line after `front` (the bus's front) at which a
  // bus at `speed` must wait, or infinity. Junctions further than `lookAhead` are not looked
  // into. Red always stops the bus; amber only while it can still stop with `braking` m/s².
  float StopLineAhead(const RoadNetwork& network, float front, float speed, float braking,
                      float lookAhead);

 private:
  struct Line {
    float along;
    int lane;
    int junction;
    Vector3 heading;  // the bus's heading as it reaches the line
    bool turnsLeft;   // across the oncoming lanes
  };
  bool Occupied(const RoadNetwork& network, int junction);
  bool Oncoming(const RoadNetwork& network, const Line& line);

  std::vector<Line> lines_;
  std::vector<Collider*> sensed_;
  uint32_t mask_ = 0;
};

}  // namespace wh
