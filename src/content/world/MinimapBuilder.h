// The minimap of a road network: a plain copy of the roads on the "Minimap" layer, the bus's
// arrow, the navigator's target and route, a top-down camera drawing them into a texture, and
// the corner of the screen that shows it. Shared by every world and the traffic check scene.
#pragma once

#include <functional>
#include <memory>

namespace wh {

class GameObject;
class MinimapView;
class RoadNavigator;
class RoadNetwork;
class Transform;

struct Minimap {
  GameObject* root = nullptr;  // hiding it hides the map and its corner of the screen
  MinimapView* view = nullptr;
  RoadNavigator* navigator = nullptr;
};

// `player` may be null; then `findPlayer` is asked each frame until it gives one.
Minimap BuildMinimap(Transform* parent, const std::shared_ptr<RoadNetwork>& network,
                     Transform* player, std::function<Transform*()> findPlayer = {});

}  // namespace wh
