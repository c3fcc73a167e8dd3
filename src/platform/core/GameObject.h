// A scene object: name, tag, layer, active flag, one transform and a list of components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/CachedCast.h"
#include "platform/core/ContactHooks.h"
#include "platform/core/Object.h"

namespace wh {

class Behaviour;
class Component;
class Transform;
class Scene;

class GameObject : public Object {
 public:
  // Creates an object in the scene being built, or else in the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The first object with this tag that is active in the hierarchy, in any loaded scene.
  static GameObject* FindWithTag(std::string_view tag);
  // A root object by name (active or not) in any loaded scene; "a/b/c" walks down children.
  static GameObject* Find(std::string_view path);

  ~GameObject() override;

  Transform* transform = nullptr;
  std::string tag = "Untagged";
  int layer = 0;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }
  Scene* GetScene() const { return scene_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      Attach(std::move(component), ContactHooksOf<T>());
    } else {
      Attach(std::move(component), kNoContactHooks);
    }
    return raw;
  }
  // For copies of unknown type: a behaviour among them is taken to listen to every contact.
  Component* AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component), kAllContactHooks);
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = CachedCast<T>(c.get()); t) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_) {
      if (auto* t = CachedCast<T>(c.get()); t) out.push_back(t);
    }
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The behaviours that override contact or trigger callbacks, in component order.
  const std::vector<Behaviour*>& ContactReceivers() const { return contactReceivers_; }
  // Whether any of them overrides one of `hooks` (enabled or not).
  bool HasContactReceivers(uint8_t hooks) const;
  // The hierarchy as objects (the transform has the full set of operations).
  size_t ChildObjectCount() const;
  GameObject* ChildObject(size_t index) const;
  GameObject* ParentObject() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneManager;
  explicit GameObject(std::string objectName);
  Component* Attach(std::unique_ptr<Component> component, uint8_t contactHooks);
  void Detach(Component* component);

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> contactReceivers_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool deleting_ = false;
};

}  // namespace wh

#include "platform/core/Transform.h"

namespace wh {

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (size_t i = 0, n = ChildObjectCount(); i < n; ++i) {
    if (T* found = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  GetComponents<T>(out);
  for (size_t i = 0, n = ChildObjectCount(); i < n; ++i) {
    ChildObject(i)->GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->ParentObject()) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace wh
