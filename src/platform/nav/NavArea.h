// Area types of the navigation mesh: where people may walk and at what cost.
#pragma once

#include <cstdint>
#include <string_view>

namespace wh {

// The values are the mesh's area ids; NotWalkable marks solid obstacles that carve the mesh.
enum class NavArea : uint8_t { NotWalkable = 0, Walkway = 1, Crossing = 2, Road = 3 };

namespace NavAreas {
inline constexpr uint32_t kAll = 0xffffu;
inline constexpr uint32_t MaskOf(NavArea area) {
  return 1u << static_cast<uint8_t>(area);
}
// The area of a name ("Walkway", "Crossing", "Road", "NotWalkable"); -1 for a name the mesh
// has no area for.
inline int FromName(std::string_view name) {
  constexpr std::string_view kNames[] = {"NotWalkable", "Walkway", "Crossing", "Road"};
  for (int i = 0; i < 4; ++i)
    if (kNames[i] == name) return i;
  return -1;
}
// People keep to pavements and crossings unless nothing else leads there.
inline constexpr float kRoadCost = 8.0f;
}  // namespace NavAreas

}  // namespace wh
