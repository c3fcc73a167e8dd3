// On each pedestrian: once a second of play it has the manager remove the pedestrian when the
// bus has driven farther than `dist` from it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class WendHumanTrafficManager : public Behaviour {
 public:
  static constexpr float kCheckEvery = 1.0f;

  Ref<GameObject> Player;
  float dist = 50.0f;
  bool DeleteBasednplayer = false;
  // Seconds since the last check.
  float delay = 0.0f;

  void Update() override;

 private:
  void CheckDistance();
};

}  // namespace wh
