// A sphere collider: centre in local space and radius.
#pragma once

#include "platform/physics/Collider.h"

namespace wh {

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  Vector3 LocalCenter() const override { return center_; }
  std::unique_ptr<Component> Clone() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace wh
