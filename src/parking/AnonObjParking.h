// The start-up object of a parking environment scene: once the scene's objects exist it has the
// parking manager create the level, and at its first start it hands the set-up back to it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class AnonObjParking : public Behaviour {
 public:
  Ref<GameObject> _obj;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace wh
