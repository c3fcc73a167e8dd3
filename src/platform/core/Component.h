// A component attached to a scene object. Engine components (bodies, colliders, renderers,
// sources) and the game's behaviours both derive from it and share the enable/awake lifecycle.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace wh {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  // The enabled flag. Enabling or disabling raises OnEnable/OnDisable when the object is
  // active in the hierarchy. Components that cannot be disabled ignore the flag.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasAwoken() const { return awoken_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Copy support for the few live objects the game clones. The default says "not copyable".
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 protected:
  friend class Engine;
  friend class GameObject;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  bool enabled_ = true;
  bool awoken_ = false;
  // Whether OnEnable was raised without a matching OnDisable yet.
  bool enabledRaised_ = false;
};

}  // namespace wh

#include "platform/core/GameObject.h"

namespace wh {

template <typename T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject->GetComponentInParent<T>();
}

}  // namespace wh
