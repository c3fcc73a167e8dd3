// Keeps a scene object (a sign, a marker) turned about its vertical axis towards the player's
// camera.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"

namespace wh {

class LookAtPlayer : public Behaviour {
 public:
  // The node to face; when unset, the registry's camera rig is taken (from the next frame).
  Ref<Transform> player;
  Quaternion lookRotation = Quaternion::Identity();

 protected:
  void Update() override;
};

}  // namespace wh
