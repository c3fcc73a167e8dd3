// On a knocked-over prop's loose copy: every `TimeToDestroy` seconds of play it checks whether
// the bus is more than 20 m from the prop's place, and if so brings the prop back and removes
// itself.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class DestroyObstacle : public Behaviour {
 public:
  static constexpr float kAwayDistance = 20.0f;

  float TimeToDestroy = 0.0f;
  Ref<GameObject> OrgObjectToEnable;
  Ref<GameObject> activePlayer;
  float timeSpent = 0.0f;

  void Update() override;
  void Destruction();
};

}  // namespace wh
