// The traffic check's camera: behind and above the bus, looking past it down the road.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class TrafficCheckCamera : public Behaviour {
 public:
  Transform* target = nullptr;
  float distance = 16.0f;
  float height = 7.0f;

  void LateUpdate() override;
};

}  // namespace wh
