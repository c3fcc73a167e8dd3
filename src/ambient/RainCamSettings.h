// The rain seen through the player camera: the falling rain in front of it and the ripples on
// the road under the bus, switched on in rainy weather, and the bus's rainy mirror looks.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Material;

class RainCamSettings : public Behaviour {
 public:
  Ref<GameObject> RainPS;
  // Carries a `Shadow` that keeps the ripples at road height under the bus.
  Ref<GameObject> RainRipples;
  std::shared_ptr<Material> leftRainMirror;
  std::shared_ptr<Material> rightRainMirror;

  // Shows or hides the rain and the ripples together (a cover volume hides them).
  void UpdateCamRainActiveState(bool show);

 protected:
  void Start() override;

 private:
  void DressPlayerBus();
};

}  // namespace wh
