// The stops of one pick-and-drop level: a terminal on each of the route's stops, chained in the
// route's order, and the manager that shares the passenger pool and the current stop.
#pragma once

#include <cstdint>
#include <vector>

#include "content/world/WorldLayout.h"

namespace wh {

class GameObject;

// Builds the terminals under `level`; only the first is active, the others wake as the bus
// leaves the stop before them. A route without stops gets no terminals.
void BuildLevelTerminals(GameObject* level, const std::vector<WorldStop>& route, uint64_t seed);

}  // namespace wh
