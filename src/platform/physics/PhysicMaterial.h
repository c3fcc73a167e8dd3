// Surface properties shared by colliders. Materials are compared by identity: two colliders
// stand on "the same ground" only when they hold the same material object.
#pragma once

#include <memory>
#include <string>

namespace wh {

class PhysicMaterial {
 public:
  enum class Combine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string materialName) : name(std::move(materialName)) {}

  static std::shared_ptr<PhysicMaterial> Create(std::string name = {}) {
    return std::make_shared<PhysicMaterial>(std::move(name));
  }

  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;

  // The friction and restitution of a contact between two surfaces (either may be absent,
  // which counts as the default material).
  static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);
};

}  // namespace wh
