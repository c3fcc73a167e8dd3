// The people test scene: a plaza with pavements either side of a road, a zebra crossing, a
// bus-stop platform and a parked bus with its door open; pedestrians walking a node network,
// figures in every animation state, and a passenger walking into the bus and back out.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kPeopleCheckSceneName = "PeopleCheck";
void BuildPeopleCheckScene(Scene& scene);

}  // namespace wh
