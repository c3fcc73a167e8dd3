// The physics engine's shape for a terrain collider (private to the physics files).
#pragma once

#include <memory>

#include "platform/physics/PhysicsInternal.h"

namespace wh {

class TerrainCollider;

namespace physics_detail {

// A heightfield over the collider's heights, scaled by `absScale`, which keeps the heights
// alive as long as it lives; null while there are none,
// and (with a warning naming the object) when they are unusable.
std::unique_ptr<btCollisionShape> MakeTerrainShape(const TerrainCollider& terrain,
                                                   const Vector3& absScale);

}  // namespace physics_detail
}  // namespace wh
