// A chase camera: it trails its target at a distance and height, catching up with its heading
// and height smoothly, and looks at it. Without a target it looks for one by name.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class WendThirdPersonCarmera : public Behaviour {
 public:
  Ref<Transform> target;
  std::string targetName = "Player";
  float distance = 8.0f;
  float height = 3.0f;
  float heightDamping = 2.0f;    // per second
  float rotationDamping = 3.0f;  // per second

  void LateUpdate() override;
};

}  // namespace wh
