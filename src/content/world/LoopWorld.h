// A small stand-in world for the driving modes while the city and the off-road map are built: a
// loop of road with a street across it, flat ground walled at its edge, start poses, cash, stops,
// ten routes and walkways beside the roads.
#pragma once

#include "content/world/WorldLayout.h"

namespace wh {

WorldLayout BuildLoopWorld(Transform* parent, const WorldOptions& options);

}  // namespace wh
