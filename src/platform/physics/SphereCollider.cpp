// Sphere collider settings; a change rebuilds the shape in the world.
#include "platform/physics/SphereCollider.h"

namespace wh {

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<Component> SphereCollider::Clone() const {
  auto copy = std::make_unique<SphereCollider>();
  copy->center_ = center_;
  copy->radius_ = radius_;
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
