// Box collider settings; a change rebuilds the shape in the world.
#include "platform/physics/BoxCollider.h"

namespace wh {

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<Component> BoxCollider::Clone() const {
  auto copy = std::make_unique<BoxCollider>();
  copy->center_ = center_;
  copy->size_ = size_;
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
