// Stands in for the driving and parking mode managers: once the host's level manager runs, it
// asks for the bus at the start pose and reports the level ready.
#pragma once

#include "platform/core/Engine.h"

namespace wh {

class ProvisionalModeManager : public Behaviour {
 public:
  Vector3 startPosition{0.0f, 0.5f, 0.0f};
  float startYaw = 0.0f;

 protected:
  void Start() override;
};

}  // namespace wh
