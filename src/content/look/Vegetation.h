// Trees and bushes made in code, shared by every world: a few seeded shapes per kind, one mesh
// per shape and material (so many trees draw as instances), a simple stand-in far away, and a
// trunk collider a bus stops against.
#pragma once

#include <cstdint>

#include "platform/core/Vector3.h"

namespace wh {

class GameObject;
class Transform;

enum class TreeKind { Broadleaf, Conifer, Bush };

class Vegetation {
 public:
  // Seeded shapes per kind; trees of one shape share their meshes and draw as instances.
  static constexpr int kShapesPerKind = 4;
  // Beyond these distances (metres) trees and bushes draw as stand-ins of a few triangles.
  static constexpr float kTreeFarDistance = 90.0f;
  static constexpr float kBushFarDistance = 45.0f;

  // A tree standing on the ground at `at` (y at the ground, in the parent's space), its shape,
  // size and turn picked from `seed`; shapes repeat, so equal seeds give equal trees. Trees get
  // a trunk collider (PhysicMaterial "Wood") on their root object; bushes have no collider.
  static GameObject* PlantTree(Transform* parent, const Vector3& at, uint64_t seed, TreeKind kind);
};

}  // namespace wh
