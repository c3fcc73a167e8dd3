// A bus's own camera view settings, read by the camera rig: the points the cameras look at and
// sit at, the chase distances, and the size of the bus as the cameras frame it.
#pragma once

#include "platform/core/Engine.h"

namespace wh {

class VInteriorSettings : public Behaviour {
 public:
  Transform* lookAtPoint = nullptr;
  Transform* lookAtPointY = nullptr;
  Transform* driverView = nullptr;
  Transform* driverView2nd = nullptr;
  float viewDistance = 10.0f;
  float viewHeight = 3.5f;
  float viewDamping = 3.0f;
  float viewMinDistance = 3.8f;
  float viewMinHeight = 0.0f;

  // The mean side of the box around everything drawn under the bus, found at creation.
  float targetDiameter() const { return targetDiameter_; }

 protected:
  void Awake() override;

 private:
  float targetDiameter_ = 0.0f;
};

}  // namespace wh
