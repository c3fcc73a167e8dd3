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
  // A tree standing on the ground at `at` (y at the ground), its shape, size and turn picked
  // from `seed`; shapes repeat, so equal seeds give equal trees. Bushes have no collider.
  static GameObject* PlantTree(Transform* parent, const Vector3& at, uint64_t seed, TreeKind kind);
};

}  // namespace wh
