// A trigger that knows whether the player's bus is over it.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class CheckIfUnderVehicle : public Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";

  bool underVehicle = false;

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace wh
