// A capsule collider: centre, radius, total height (end to end) and the local axis it lies
// along (0 x, 1 y, 2 z).
#pragma once

#include "platform/physics/Collider.h"

namespace wh {

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  Vector3 LocalCenter() const override { return center_; }
  std::unique_ptr<Component> Clone() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace wh
