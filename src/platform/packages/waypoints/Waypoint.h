// One waypoint of a group: a stored position and the group it belongs to.
#pragma once

#include "platform/core/Vector3.h"

namespace wh {

class WaypointsGroup;

struct Waypoint {
  Vector3 position;
  WaypointsGroup* wpGroup = nullptr;
};

}  // namespace wh
