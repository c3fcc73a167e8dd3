// Builds the parking grounds: the asphalt lot with its painted bays, the depot shed and office,
// the kerbed island, lamp posts (lit at night), the scenery's parked buses, cars, bollards, cones
// and barriers, and the edge walls. Everything solid has a collider.
#pragma once

#include "content/world/WorldLayout.h"
#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

class GameObject;
class Transform;

class ParkingGrounds {
 public:
  // The grounds' root object under `parent`; the scenery comes from `map.seed`.
  static GameObject* Build(Transform* parent, const ParkingMap& map, const WorldOptions& options);
};

}  // namespace wh
