// One guidance trigger of a stop's approach: when the bus enters it, it switches itself off,
// wakes the next trigger of the chain and tells the bus's approach its step number (its place
// in the chain, from 1), its steering and its throttle boost.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "state/ITriggerInteractions.h"

namespace wh {

class AutoParkingCollider : public Behaviour, public ITriggerInteractions {
 public:
  // Steering from this trigger on, -1 to 1.
  float _turnValue = 0.0f;
  // Added to the approach throttle at the first two steps.
  float _speedBooster = 0.0f;

  // The level manager's active bus; filled by the level, no step is reported while empty.
  std::function<GameObject*()> levelActivePlayer;

  void InteractWithMeOnEnter(Transform* interactingTransform) override;
  void InteractWithMeOnExit(Transform* interactingTransform) override;
};

}  // namespace wh
