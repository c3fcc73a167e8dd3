// One point of a contact between two colliders, as seen from one of them.
#pragma once

#include "platform/core/Vector3.h"

namespace wh {

class Collider;

struct ContactPoint {
  Vector3 point;
  // Points away from the other collider, towards this one.
  Vector3 normal;
  // Negative while the colliders overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace wh
