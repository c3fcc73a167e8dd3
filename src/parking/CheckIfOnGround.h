// On a pedestrian: every 5 s of play it checks whether the pedestrian has fallen through the
// ground (to the manager's below-ground marker or lower) and has the manager remove it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class CheckIfOnGround : public Behaviour {
 public:
  static constexpr float kCheckEvery = 5.0f;

  // The object removed when fallen; this one when unset.
  Ref<GameObject> objToDestroy;
  float delay = 0.0f;

  void Update() override;
  void CheckIfPlayerVehicleIsAboveMe() {}

 private:
  void CheckHeight();
};

}  // namespace wh
