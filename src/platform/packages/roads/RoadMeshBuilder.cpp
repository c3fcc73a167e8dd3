// Road strips along each road's centre line as wide as its lanes, bay pockets beside the kerb
// and square junction plates.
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
  for (const RoadInfo& info : network.Roads()) {
    // The leftmost forward lane, shifted back onto the road's centre line.
    const RoadLane& lane = network.Lane(info.forward[0]);
    std::vector<Vector3> centre = lane.Stretch(0.0f, lane.Length(), -lane.offset);
    // Reach into the junction plates so no seam shows.
    centre.front() -= lane.HeadingAt(0.0f) * 0.5f;
    centre.back() += lane.HeadingAt(lane.Length()) * 0.5f;
    place(fmt::format("Road {}", info.name),
          MeshBuilder::RoadStrip(centre, info.Width(), 0.1f, lift));
    // Bus bays: a pocket a lane wide beside the kerb.
    for (const std::vector<int>* way : {&info.forward, &info.backward}) {
      if (way->empty()) continue;
      const RoadLane& kerb = network.Lane(way->back());
      for (size_t b = 0; b < kerb.bays.size(); ++b) {
        const LaneBay& bay = kerb.bays[b];
        place(fmt::format("Bay {} {}", info.name, b + 1),
              MeshBuilder::RoadStrip(kerb.Stretch(bay.start, bay.end, kerb.width), kerb.width, 0.1f,
                                     lift));
      }
    }
  }
  for (const RoadJunction& j : network.Junctions()) {
    float side = 2.0f * j.radius + 1.0f;
    std::vector<Vector3> strip{j.position - Vector3{0, 0, 0.5f * side},
                               j.position + Vector3{0, 0, 0.5f * side}};
    place(fmt::format("Junction {}", j.name), MeshBuilder::RoadStrip(strip, side, 0.1f, lift));
  }
}

}  // namespace wh
