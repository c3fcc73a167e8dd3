// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class Transform : public Component {
 public:
  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
  Vector3 LossyScale() const;

  // Pose relative to the parent.
  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position);
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  void Translate(const Vector3& delta, bool inWorldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Keeps the world pose unless worldPositionStays is false, in which case the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a '/'-separated path of names; inactive children included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(ChildCount() - 1); }
  bool IsChildOf(const Transform* ancestor) const;

  // Told whenever this transform or an ancestor moves. One system at a time may listen: the
  // physics world watches the transforms of static colliders, few of which ever move, instead
  // of looking at every one each step.
  class Listener {
   public:
    virtual void OnTransformChanged(Transform& transform) = 0;

   protected:
    ~Listener() = default;
  };
  void SetListener(Listener* listener) { listener_ = listener; }
  Listener* listener() const { return listener_; }

  // Set whenever this transform or an ancestor moves; whoever consumes it clears it.
  bool hasChanged = true;
  // Counts the same moves as hasChanged but is never cleared, so several systems (physics,
  // drawing) can each tell whether the transform moved since they last looked.
  uint32_t ChangeCount() const { return changeCount_; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkChanged();
  void DetachFromParent();

  Vector3 localPosition_ = Vector3::Zero();
  Quaternion localRotation_ = Quaternion::Identity();
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t changeCount_ = 0;
  Listener* listener_ = nullptr;
};

}  // namespace wh
