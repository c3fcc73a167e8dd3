// Keeps its node a fixed height above the ground straight below it, following the horizontal
// place of an auxiliary node left where it started (a wheel's spray or shadow that rides the
// ground rather than the body).
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace wh {

class TireRaycast : public Behaviour {
 public:
  float rayLength = 1.0f;
  float suspensionHeight = 0.5f;
  uint32_t groundLayer = Physics::kDefaultRaycastLayers;
  RaycastHit hit;

 protected:
  void Start() override;
  void Update() override;

 private:
  Transform* _myXZTransform = nullptr;
};

}  // namespace wh
