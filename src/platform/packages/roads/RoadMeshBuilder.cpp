// Road strips along each road's centre (between its two lanes) and square junction plates.
#include "platform/packages/roads/RoadMeshBuilder.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

void RoadMeshBuilder::Build(const RoadNetwork& network, Transform* parent,
                            std::shared_ptr<Material> road, int layer, float lift) {
  auto place = [&](const std::string& name, std::shared_ptr<Mesh> mesh) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = layer;
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(road);
  };
  // Forward lanes come first of each pair; the centre is half a lane to their left.
  for (int id = 0; id < network.RoadLaneCount(); id += 2) {
    const RoadLane& lane = network.Lane(id);
    std::vector<Vector3> centre;
    for (size_t i = 0; i < lane.points.size(); ++i) {
      Vector3 h = lane.HeadingAt(lane.distances[i]);
      centre.push_back(lane.points[i] - Vector3{h.z, 0.0f, -h.x} * (0.5f * lane.width));
    }
    // Reach into the junction plates so no seam shows.
    Vector3 h0 = lane.HeadingAt(0.0f), h1 = lane.HeadingAt(lane.Length());
    centre.front() -= h0 * 0.5f;
    centre.back() += h1 * 0.5f;
    place(fmt::format("Road {}", lane.road),
          MeshBuilder::RoadStrip(centre, 2.0f * lane.width, 0.1f, lift));
  }
  for (const RoadJunction& j : network.Junctions()) {
    float side = 2.0f * j.radius + 1.0f;
    std::vector<Vector3> strip{j.position - Vector3{0, 0, 0.5f * side},
                               j.position + Vector3{0, 0, 0.5f * side}};
    place(fmt::format("Junction {}", j.name), MeshBuilder::RoadStrip(strip, side, 0.1f, lift));
  }
}

}  // namespace wh
