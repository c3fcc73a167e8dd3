// A box collider: centre and full size in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace wh {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

  Vector3 LocalCenter() const override { return center_; }
  std::unique_ptr<Component> Clone() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

}  // namespace wh
