// The traffic check: a small grid of roads with junctions, traffic lights and traffic, the bus,
// the minimap and a navigation target, by day ("TrafficCheck") and by night.
#pragma once

namespace wh {

class Scene;

inline constexpr const char* kTrafficCheckSceneName = "TrafficCheck";
inline constexpr const char* kTrafficCheckNightSceneName = "TrafficCheckNight";
// The same without the minimap, for measuring what the minimap's pass costs.
inline constexpr const char* kTrafficCheckNoMapSceneName = "TrafficCheckNoMap";

void BuildTrafficCheckScene(Scene& scene);
void BuildTrafficCheckNightScene(Scene& scene);
void BuildTrafficCheckNoMapScene(Scene& scene);

}  // namespace wh
