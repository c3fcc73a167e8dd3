// Meshes of a road network, made from the lanes traffic drives on so that the road seen and the
// road driven are one: asphalt strips per road and a plate per junction, and a plain copy of
// them for the minimap's layer.
#pragma once

#include <memory>

namespace wh {

class Material;
class RoadNetwork;
class Transform;

class RoadMeshBuilder {
 public:
  // Adds "Road <name>" and "Junction <name>" objects under `parent` on `layer`.
  static void Build(const RoadNetwork& network, Transform* parent, std::shared_ptr<Material> road,
                    int layer, float lift);
};

}  // namespace wh
