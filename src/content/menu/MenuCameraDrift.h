// The main menu's slow camera: sways round a point (the bus at the terminal) on a gentle arc,
// always looking at it, so the scene behind the panels is never still.
#pragma once

#include "platform/core/Engine.h"

namespace wh {

class MenuCameraDrift : public Behaviour {
 public:
  Vector3 target{4.0f, 1.6f, 3.0f};
  float distance = 17.0f;
  float height = 3.5f;
  // The arc: a centre yaw (degrees, 0 looks along +z from behind), its sway and the seconds of
  // one sway there and back.
  float centreYaw = 320.0f;
  float swayDegrees = 14.0f;
  float period = 40.0f;

  // The camera's place at a time, for tests and the first frame.
  Vector3 PositionAt(double seconds) const;

 protected:
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};

}  // namespace wh
