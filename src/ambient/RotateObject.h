// A spinner (a fan, a sign, a pickup's item): turns its object by a fixed amount every frame, so
// it turns faster at a higher frame rate, as the scenery was tuned.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace wh {

class RotateObject : public Behaviour {
 public:
  // Degrees per frame about the object's own x, y and z axes.
  Vector3 _rotationAxis;

 protected:
  void Update() override;
};

}  // namespace wh
