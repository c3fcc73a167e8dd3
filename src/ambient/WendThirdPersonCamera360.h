// A mouse-orbit camera: the mouse turns it round its target at a fixed distance, the wheel
// brings it nearer or farther. Without a target it looks for one by name.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class WendThirdPersonCamera360 : public Behaviour {
 public:
  Ref<Transform> target;
  std::string targetName = "Player";
  float distance = 6.0f;
  float minDistance = 2.0f, maxDistance = 15.0f;
  float xSpeed = 4.0f, ySpeed = 2.0f;  // degrees per unit of mouse movement
  float yMinLimit = -20.0f, yMaxLimit = 80.0f;
  float height = 1.0f;  // the point looked at, above the target's origin

  void Start() override;
  void LateUpdate() override;

 private:
  float x_ = 0.0f, y_ = 15.0f;
};

}  // namespace wh
