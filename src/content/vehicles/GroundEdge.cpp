// The walls along the edge of a driving ground.
#include "content/vehicles/GroundEdge.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Taller than a bus's centre of mass, so a bus meeting it at speed stops rather than rolls over.
constexpr float kHeight = 2.5f;
// Metres from inner to outer face; the walls take this depth from inside the ground, so the
// drivable area shrinks by 1 m on each side.
constexpr float kThickness = 1.0f;

// The mesh and the collider get the same size, so a bus is stopped exactly where the wall is seen.
// `centre` goes through SetPosition, not SetLocalPosition, so it is a world position whatever the
// parent's pose.
void Wall(const char* name, Transform* parent, const Vector3& centre, const Vector3& size,
          const std::shared_ptr<Material>& look) {
  GameObject* wall = GameObject::Create(name, parent);
  wall->transform->SetPosition(centre);
  wall->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(size);
  wall->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
  wall->AddComponent<BoxCollider>()->SetSize(size);
}

}  // namespace

GameObject* BuildGroundEdge(Transform* parent, float minX, float maxX, float minZ, float maxZ) {
  GameObject* edge = GameObject::Create("GroundEdge", parent);
  auto look = std::make_shared<Material>(Color(0.62f, 0.6f, 0.56f), "Concrete Wall");
  const float y = kHeight * 0.5f;
  // Half the thickness moves each wall inwards so that its outer face lies on the bound: with maxZ
  // = 500 the north wall is centred at 499.5 and fills 499 to 500.
  const float h = kThickness * 0.5f;
  const float midX = (minX + maxX) * 0.5f;
  const float midZ = (minZ + maxZ) * 0.5f;
  const float width = maxX - minX;
  const float depth = maxZ - minZ;
  Wall("North", edge->transform, {midX, y, maxZ - h}, {width, kHeight, kThickness}, look);
  Wall("South", edge->transform, {midX, y, minZ + h}, {width, kHeight, kThickness}, look);
  // These also run the full side, overlapping the other two at the corners so that no gap is left
  // there.
  Wall("East", edge->transform, {maxX - h, y, midZ}, {kThickness, kHeight, depth}, look);
  Wall("West", edge->transform, {minX + h, y, midZ}, {kThickness, kHeight, depth}, look);
  return edge;
}

}  // namespace wh
