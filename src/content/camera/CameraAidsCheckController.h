// Starts the camera aids of the "CameraAidsCheck" yard once its bus is spawned, the way a
// parking level does: bus held, warning camera on the bus, see-through casts on the rig, and
// the fly-in from the overview point to behind the bus.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Material;

class CameraAidsCheckController : public Behaviour {
 public:
  // Where the camera starts the fly-in.
  Ref<Transform> overview;
  std::shared_ptr<Material> seeThrough;
  uint32_t seeThroughLayers = 0;

 protected:
  void Start() override;
};

}  // namespace wh
