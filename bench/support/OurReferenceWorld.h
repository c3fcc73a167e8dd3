// Shared by the physics benchmarks: the road and buildings of the reference world, built with
// our own components (the same 2 km triangle-mesh road and 10 m box buildings as the world
// built with Bullet's defaults).
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"

namespace bench_support {

template <typename BuildingAt>
void BuildRoadAndBuildings(int buildings, BuildingAt&& buildingAt) {
  auto road = std::make_shared<wh::CollisionMesh>();
  road->vertices = {{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}};
  road->triangles = {0, 2, 1, 0, 3, 2};
  wh::GameObject::Create("Road")->AddComponent<wh::MeshCollider>()->SetSharedMesh(road);
  for (int i = 0; i < buildings; ++i) {
    wh::GameObject* b = wh::GameObject::Create("Building");
    b->transform->SetPosition(buildingAt(i));
    b->AddComponent<wh::BoxCollider>()->SetSize({10, 10, 10});
  }
}

}  // namespace bench_support
