// World poses are composed from the parent chain on request; hierarchies in this game are
// shallow, so no cache is kept and nothing can go stale.
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace wh {

// Keeps a tree of local poses and derives world poses by walking up the parents. Point and vector
// conversions apply scale, then rotation, then (for points) position at each level, and their
// inverses undo this from the root down. World setters turn their argument into local values
// through the current parent, so ancestors must be posed first. Pose setters end in MarkChanged,
// which reaches the whole subtree because descendants' world poses depend on this one.
Vector3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  MarkChanged();
}

Quaternion Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = world for the local part. Under a parent turned 90 degrees about Y, a
// world turn of 120 about Y is stored as 30. Normalizing stops rounding error from building up
// over repeated updates.
void Transform::SetRotation(const Quaternion& rotation) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * rotation).Normalized()
                           : rotation.Normalized();
  MarkChanged();
}

// Each setter marks the subtree by itself, so a listener is called twice for one call.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies scales per axis and ignores rotation: 2 above 3 gives 6. With uneven scales and
// rotated children this only approximates the true world scale.
Vector3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  return Vector3::Scale(parent_->LossyScale(), localScale_);
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = rotation.Normalized();
  MarkChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  MarkChanged();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

namespace {
// A zero scale has no inverse; returning 0 collapses that axis to 0 instead of spreading
// infinities or NaN into stored poses.
float SafeInverse(float v) {
  return v == 0.0f ? 0.0f : 1.0f / v;
}
Vector3 InverseScale(const Vector3& s, const Vector3& v) {
  return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
}  // namespace

// The parent's inverse runs first, then position, rotation and scale are undone in that order.
// With position 1, scale 2 and no rotation, local x 3 maps to 7, and back as (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return InverseScale(localScale_,
                      Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

// Undoes rotation only, so the length is kept whatever the scale; InverseTransformVector also
// divides by scale.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(Rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
  return InverseScale(localScale_, Quaternion::Inverse(localRotation_) * inParent);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes; swapping the order changes the result.
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

// Swings the offset from the point and turns the object by the same rotation, so it keeps its
// facing relative to the point. Half a turn about Y around the origin takes (2, 0, 0) to (-2, 0,
// 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  Vector3 forward = worldTarget - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is left
  // alone.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

// Only unlinks the two sides; the local pose stays and nothing is marked changed, which SetParent
// does afterwards.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the transform itself, so this refuses self-parenting too. A cycle would
  // make the upward walks endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot parent '{}' under its own descendant '{}'", gameObject->name,
               parent->gameObject->name);
    return;
  }
  // Active state and world pose depend on the old parent, so they must be read before detaching.
  bool wasActive = gameObject->ActiveInHierarchy();
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (Engine* engine = Engine::CurrentOrNull()) engine->BumpHierarchyVersion();
  if (parent_) {
    parent_->children_.push_back(this);
    gameObject->scene_ = parent_->gameObject->scene_;
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. It is
    // written directly, so the MarkChanged below has to follow it.
    localScale_ = InverseScale(parentScale, worldScale);
  }
  MarkChanged();
  Engine::Current().OnHierarchyActivityMaybeChanged(gameObject, wasActive);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Walks one name per '/' and takes the first child with that name at each level, without
// backtracking to a later one of the same name. An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject->name == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the index counts the remaining siblings: in A, B, C, moving A to
  // 1 gives B, A, C, and any index of 2 or more puts it last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

// The listener hears of this transform before its descendants are marked.
void Transform::MarkChanged() {
  hasChanged = true;
  ++changeCount_;
  if (listener_) listener_->OnTransformChanged(*this);
  for (Transform* child : children_) child->MarkChanged();
}

}  // namespace wh
