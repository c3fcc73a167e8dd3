// A marker on each stop that the stop counter counts: once it starts, the stop total on the
// pick-and-drop display goes up by one.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class CountMeAsTerminal : public Behaviour {
 public:
  void Start() override;
};

}  // namespace wh
