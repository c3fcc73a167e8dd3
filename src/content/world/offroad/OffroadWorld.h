// The off-road map: a heightfield countryside some 2 km across with dirt and gravel tracks over
// its hills, a river with bridges, forests, rocks, fences and villages with stops, built from
// content/maps/offroad.json and its seed, the same every time. Poses and points in the layout
// are world positions, for a parent at the origin. Traffic must drive `layout.roads` (give it to
// the traffic manager as its network): its lanes rise and fall with the ground, which the same
// map read again from its file by name would not.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "content/world/WorldLayout.h"

namespace wh {

inline constexpr const char* kOffroadMapName = "offroad";

WorldLayout BuildOffroadWorld(Transform* parent, const WorldOptions& options);

// The same from map data at hand (tests, tools); `mapName` names the map in warnings.
WorldLayout BuildOffroadWorldFrom(const nlohmann::json& data, const std::string& mapName,
                                  Transform* parent, const WorldOptions& options);

}  // namespace wh
