// The base of the shapes that collide: on a body's own object or its children it is part of
// that body; with no body above it, it is a static part of the world. Triggers report overlaps
// instead of colliding.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/physics/PhysicMaterial.h"

namespace wh {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

  // The body this collider moves with, or null for a static collider (or while disabled).
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box; empty (zero size at the object's position) while not in a world.
  Bounds bounds() const;
  // The point on this collider closest to `position` (the position itself when inside).
  Vector3 ClosestPoint(const Vector3& position) const;

  // The shape's centre in the object's local space (before scale).
  virtual Vector3 LocalCenter() const { return Vector3::Zero(); }

  physics_detail::ColliderState& State() const { return *state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Called when the shape's own settings changed, so the world rebuilds it.
  void ShapeChanged();
  void CopyColliderSettingsTo(Collider& other) const;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics_detail::ColliderState> state_;
  std::shared_ptr<PhysicMaterial> sharedMaterial_;
  bool isTrigger_ = false;
};

}  // namespace wh
