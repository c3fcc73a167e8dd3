// A wheel collider's contact with the ground in the last physics step.
#pragma once

#include "platform/core/Vector3.h"

namespace wh {

class Collider;

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  // The wheel's rolling direction (its forward axis turned by the steer angle) in the ground
  // plane, and the direction to its right in that plane.
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  // Suspension force in newtons; never negative.
  float force = 0.0f;
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

}  // namespace wh
