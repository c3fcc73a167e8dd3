// Object creation and activation forward to the engine, which runs the lifecycle hooks.
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace wh {

GameObject::GameObject(std::string objectName) {
  name = std::move(objectName);
}

GameObject::~GameObject() {
  // Components go first (newest first) while the transform still exists.
  contactReceivers_.clear();
  while (components_.size() > 1) components_.pop_back();
  // At most the first attached component is left here; the loop popped the others singly to fix
  // their order of destruction.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& object : Engine::Current().Objects()) {
    // A scene still being built is found once it has taken its place.
    if (object && !object->IsDestroyRequested() && object->tag == tag &&
        object->GetScene()->IsLoaded() && object->ActiveInHierarchy()) {
      return object.get();
    }
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) {
  // Without a slash, find gives npos and substr keeps the whole path as the root name. "a/b/c"
  // looks for root "a" and passes "b/c" to its transform.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      if (root->name != rootName) continue;
      if (slash == std::string_view::npos) return root;
      // Root names may repeat, so a failed walk moves on to the next root of that name instead of
      // ending the search.
      if (Transform* t = root->transform->Find(path.substr(slash + 1))) return t->gameObject;
    }
  }
  return nullptr;
}

bool GameObject::ActiveInHierarchy() const {
  // Starts at the object's own transform, so its own flag counts too; one cleared flag up the
  // chain is enough.
  for (const Transform* t = transform; t; t = t->Parent()) {
    if (!t->gameObject->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Must be read before the flag changes, since the engine is handed the earlier state. Under an
  // inactive parent it is false both before and after.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  Engine::Current().OnHierarchyActivityMaybeChanged(this, wasActive);
}

size_t GameObject::ChildObjectCount() const {
  return transform->Children().size();
}
GameObject* GameObject::ChildObject(size_t index) const {
  // The index is not checked; it must be below ChildObjectCount().
  return transform->Children()[index]->gameObject;
}
GameObject* GameObject::ParentObject() const {
  Transform* parent = transform->Parent();
  return parent ? parent->gameObject : nullptr;
}

bool GameObject::HasContactReceivers(uint8_t hooks) const {
  // One shared bit is enough; a `hooks` of 0 matches nothing.
  return std::any_of(contactReceivers_.begin(), contactReceivers_.end(),
                     [hooks](const Behaviour* b) { return (b->ContactHookMask() & hooks) != 0; });
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t contactHooks) {
  Component* raw = component.get();
  // The back pointers are set before the engine is told of the component, so code run from that
  // call can already use them.
  raw->gameObject = this;
  raw->transform = transform;
  components_.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
    behaviour->contactHooks_ = contactHooks;
    // Appended in step with components_, which keeps the receivers in component order.
    if (contactHooks != kNoContactHooks) contactReceivers_.push_back(behaviour);
  }
  // Without a current engine the component is still attached, but no version bump or notification
  // takes place.
  if (Engine* engine = Engine::CurrentOrNull()) {
    engine->BumpHierarchyVersion();
    engine->OnComponentAttached(raw);
  }
  return raw;
}

void GameObject::Detach(Component* component) {
  // The raw pointer goes first, because erasing from components_ destroys the component and would
  // leave it dangling. A component not owned here is ignored.
  std::erase(contactReceivers_, component);
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace wh
