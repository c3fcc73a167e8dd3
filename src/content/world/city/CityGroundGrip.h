// The ground the bus's wheels read in the city: one physics material per kind of surface, and a
// grip table for each road set, so turning the rainy set on also makes the streets slippery.
#pragma once

#include <memory>

namespace wh {

class PhysicMaterial;
class Transform;

class CityGroundGrip {
 public:
  static std::shared_ptr<PhysicMaterial> Asphalt(bool wet);
  static std::shared_ptr<PhysicMaterial> Pavement();
  static std::shared_ptr<PhysicMaterial> Grass();
  // A "GroundMaterials" child of `set` whose table the bus uses while the set is active.
  static void AddTable(Transform* set, bool wet);
};

}  // namespace wh
