// The waypoint nodes people walk on, laid along a world's walkways: a chain of nodes per
// walkway (a ring when its ends meet), each node under a place of its own, and a node at each
// end of a zebra crossing, set into its walkway's chain and linked across the road.
#pragma once

#include <vector>

#include "content/world/WorldLayout.h"

namespace wh {

class Transform;
class WendNodeIdentity;

// Builds the network under `parent` and returns its nodes, walkway by walkway.
std::vector<WendNodeIdentity*> BuildPedestrianNetwork(
    Transform* parent, const std::vector<std::vector<Vector3>>& walkways,
    const std::vector<WorldCrossing>& crossings);

}  // namespace wh
