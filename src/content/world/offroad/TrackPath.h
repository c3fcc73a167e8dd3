// A track's line as the road package gets it: corners rounded (Chaikin's corner cutting, the
// ends kept where they are) and points spaced evenly.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

// Points about `spacing` metres apart along the rounded line through `points`.
std::vector<Vector3> RoundTrack(std::vector<Vector3> points, float spacing);

}  // namespace wh
