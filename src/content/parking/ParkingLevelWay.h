// A way the level's designer knows a 12 m bus fits along, from the start to the spot's centre,
// kept on the level object for the parking bot: the points, and whether (and from which point)
// the bus backs into the bay.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace wh {

class ParkingLevelWay : public Behaviour {
 public:
  std::vector<Vector3> waypoints;
  bool reverseIn = false;
  // The point the bus backs up from; -1 for the one before the spot.
  int reverseFrom = -1;
};

}  // namespace wh
