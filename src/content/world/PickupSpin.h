// Turns a pickup's visible item about the vertical, so cash on the road catches the eye.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class PickupSpin : public Behaviour {
 public:
  float degreesPerSecond = 120.0f;

 protected:
  void Update() override;
};

}  // namespace wh
