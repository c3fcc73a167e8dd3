// The riders a traffic motorbike picks from each time it joins the traffic: seated figures in
// jackets and helmets of a few colours, their origin where the saddle puts it.
#pragma once

#include <vector>

#include "platform/core/Prefab.h"

namespace wh {

// Height of a seated rider's hips above the figure's origin (a figure of height 1).
inline constexpr float kRiderHipsAboveOrigin = 0.5f;

std::vector<Prefab> TrafficRiderTemplates();

}  // namespace wh
