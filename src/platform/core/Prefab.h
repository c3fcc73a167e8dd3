// A template for objects: a builder function that creates a fresh copy each time it runs.
#pragma once

#include <functional>
#include <string>

namespace wh {

class GameObject;

class Prefab {
 public:
  using Builder = std::function<GameObject*()>;
  Prefab() = default;
  Prefab(std::string prefabName, Builder builder)
      : name(std::move(prefabName)), builder_(std::move(builder)) {}

  explicit operator bool() const { return static_cast<bool>(builder_); }
  // Runs the builder; use Engine::Instantiate to place the copy and wake it.
  GameObject* Build() const { return builder_ ? builder_() : nullptr; }

  std::string name;

 private:
  Builder builder_;
};

}  // namespace wh
