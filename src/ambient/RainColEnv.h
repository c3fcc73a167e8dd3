// A roofed place in the environment (a stop's shelter, a car park's roof): while the player
// camera is inside, the camera's rain is hidden and the place's own rain look is shown. The
// volume is there only in rainy weather.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class RainCamSettings;

class RainColEnv : public Behaviour {
 public:
  static constexpr const char* kPlayerCamTag = "PlayerCam";

  Ref<GameObject> _rainAdjusted;
  // Found on the camera the first time it enters.
  Ref<RainCamSettings> _rainCamSettings;

 protected:
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace wh
