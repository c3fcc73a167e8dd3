// Registration of colliders with the world and the settings every shape shares.
#include "platform/physics/Collider.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

using namespace physics_detail;

// Ties a collider to the physics world: enabling adds it, disabling or destruction removes it, and
// shape or trigger changes are passed on while it is registered. The world's record of it sits in
// state_, created here so that the other methods can use it unchecked.
Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  if (state_->registered && state_->world) state_->world->RemoveCollider(this);
}

void Collider::OnEnable() {
  PhysicsWorld::Current().AddCollider(this);
}

void Collider::OnDisable() {
  if (state_->world) state_->world->RemoveCollider(this);
}

void Collider::ShapeChanged() {
  if (state_->registered && state_->world) state_->world->ColliderShapeChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  sharedMaterial_ = std::move(material);
  // Friction is set on the existing object without a rebuild; 0.6 applies when there is no
  // material.
  if (state_->object)
    state_->object->setFriction(sharedMaterial_ ? sharedMaterial_->dynamicFriction : 0.6f);
}

Rigidbody* Collider::attachedRigidbody() const {
  return state_->registered ? state_->home : nullptr;
}

Bounds Collider::bounds() const {
  const ColliderState& s = *state_;
  if (!s.registered || !s.shape) return Bounds(transform->Position(), Vector3::Zero());
  // A collider without its own object is placed through its body, whose pose is applied to
  // localPose: unrotated, a body at x 10 and a local x of 2 give 12.
  const btTransform pose = s.object ? s.object->getWorldTransform()
                           : s.home ? s.home->State().pose * s.localPose
                                    : s.localPose;
  btVector3 mn, mx;
  s.shape->getAabb(pose, mn, mx);
  return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  // Exact for the box-like bounds; good enough for the game's proximity checks.
  return bounds().ClosestPoint(position);
}

// Leaves state_ out, so the copy keeps its own record and registers separately.
void Collider::CopyColliderSettingsTo(Collider& other) const {
  other.isTrigger_ = isTrigger_;
  other.sharedMaterial_ = sharedMaterial_;
  other.SetEnabled(IsEnabled());
}

}  // namespace wh
