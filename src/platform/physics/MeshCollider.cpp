// Mesh collider settings; a change rebuilds the shape in the world.
#include "platform/physics/MeshCollider.h"

namespace wh {

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  sharedMesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<Component> MeshCollider::Clone() const {
  auto copy = std::make_unique<MeshCollider>();
  copy->sharedMesh_ = sharedMesh_;
  copy->convex_ = convex_;
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
