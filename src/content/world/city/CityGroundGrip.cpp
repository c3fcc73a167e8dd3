// Grip and drag by surface; rain takes about a third of the grip off asphalt and kerbs and
// more off grass.
#include "content/world/city/CityGroundGrip.h"

#include "content/look/TyreSurfaceEffects.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicMaterial.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {
namespace {

// Each surface material is made once, on first request, and kept in a function-local static, so a
// collider and a table entry that ask for the same surface hold the same object. AddTable hangs
// one table under a road set, pairing those materials with grip, drag and a surface type, then
// hands each entry to the tyre effects.
std::shared_ptr<PhysicMaterial> Make(const char* name, float friction) {
  auto m = PhysicMaterial::Create(name);
  m->dynamicFriction = m->staticFriction = friction;
  return m;
}

}  // namespace

std::shared_ptr<PhysicMaterial> CityGroundGrip::Asphalt(bool wet) {
  static const auto dry = Make("Asphalt", 0.9f);
  static const auto rainy = Make("WetAsphalt", 0.6f);
  return wet ? rainy : dry;
}

std::shared_ptr<PhysicMaterial> CityGroundGrip::Pavement() {
  static const auto m = Make("Pavement", 0.8f);
  return m;
}

std::shared_ptr<PhysicMaterial> CityGroundGrip::Grass() {
  static const auto m = Make("Grass", 0.5f);
  return m;
}

void CityGroundGrip::AddTable(Transform* set, bool wet) {
  using Type = GroundMaterial::SurfaceType;
  auto entry = [](std::shared_ptr<PhysicMaterial> m, float grip, float drag, Type type) {
    GroundMaterial g;
    g.physicMaterial = std::move(m);
    g.grip = grip;
    g.drag = drag;
    g.surfaceType = type;
    return g;
  };
  GameObject* go = GameObject::Create("GroundMaterials", set);
  auto* table = go->AddComponent<GroundMaterialManager>();
  // Pavement in the rain comes to 0.9 * 0.65 = 0.585; grass skips this factor and halves, from 0.6
  // to 0.3.
  const float rain = wet ? 0.65f : 1.0f;
  table->groundMaterials = {
      entry(Asphalt(wet), 1.0f * rain, 0.0f, Type::Hard),
      entry(Pavement(), 0.9f * rain, 0.2f, Type::Hard),
      entry(Grass(), 0.6f * (wet ? 0.5f : 1.0f), 1.0f, Type::Soft),
      // Anything else (building walls, the edge, props) grips like the street.
      entry(nullptr, 1.0f * rain, 0.0f, Type::Hard),
  };
  using Ground = TyreSurfaceEffects::Ground;
  const TyreSurfaceEffects fx = TyreSurfaceEffects::For(set);
  // Runs parallel to the table's four entries. Adding or moving an entry there needs the same
  // change here, as the loop reads both by index.
  const Ground grounds[] = {Ground::Road, Ground::Road, Ground::Grass, Ground::None};
  for (size_t i = 0; i < table->groundMaterials.size(); ++i)
    fx.Name(table->groundMaterials[i], grounds[i]);
}

}  // namespace wh
