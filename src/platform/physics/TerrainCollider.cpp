// Terrain collider settings; a change rebuilds the shape in the world.
#include "platform/physics/TerrainCollider.h"

#include "platform/core/Transform.h"

namespace wh {

void TerrainCollider::SetHeights(std::shared_ptr<const TerrainHeights> heights) {
  heights_ = std::move(heights);
  ShapeChanged();
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
  const Vector3 origin = transform->Position();
  if (!heights_ || !heights_->Valid()) return origin.y;
  const Vector3 scale = transform->LossyScale();
  // The local point is free of the object's scale, so it can index the grid directly; the height
  // read there must be scaled back. With the origin at y = 5, a stored height of 2 and a y scale
  // of 3 the result is 11.
  const Vector3 local = transform->InverseTransformPoint(worldPosition);
  return origin.y + heights_->HeightAt(local.x, local.z) * scale.y;
}

Vector3 TerrainCollider::LocalCenter() const {
  if (!heights_ || !heights_->Valid()) return Vector3::Zero();
  return {heights_->Width() * 0.5f, (heights_->MinHeight() + heights_->MaxHeight()) * 0.5f,
          heights_->Depth() * 0.5f};
}

std::unique_ptr<Component> TerrainCollider::Clone() const {
  auto copy = std::make_unique<TerrainCollider>();
  // Both colliders share one set of heights; only the pointer is copied.
  copy->heights_ = heights_;
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
