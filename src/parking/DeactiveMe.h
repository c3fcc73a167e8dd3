// Switches its object off a set time after the object is switched on.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class DeactiveMe : public Behaviour {
 public:
  float _timeToDeactive = 0.0f;

  void OnEnable() override;
  void Deactive();
};

}  // namespace wh
