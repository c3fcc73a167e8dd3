// Capsule collider settings; a change rebuilds the shape in the world.
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"

namespace wh {

// Each setter stores its value before calling ShapeChanged, so the world finds the new dimensions
// when it is told.
void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Refused before anything is stored: an axis of 3 leaves direction_ and the shape as they were.
  if (axis < 0 || axis > 2) {
    Log::Warning("Capsule direction {} is not 0 (x), 1 (y) or 2 (z); keeping {}", axis, direction_);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<Component> CapsuleCollider::Clone() const {
  auto copy = std::make_unique<CapsuleCollider>();
  // Written straight to the fields, as a fresh copy has no shape in the world to rebuild.
  copy->center_ = center_;
  copy->radius_ = radius_;
  copy->height_ = height_;
  copy->direction_ = direction_;
  CopyColliderSettingsTo(*copy);
  return copy;
}

}  // namespace wh
