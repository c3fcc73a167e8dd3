/*
 * Works out the camera's place from the elapsed time alone, so uneven frames cannot make the sway
 * drift; with the default values the yaw is 334 degrees at 10 seconds and 306 at 30.
 */
#include "content/menu/MenuCameraDrift.h"

#include <cmath>

namespace wh {

Vector3 MenuCameraDrift::PositionAt(double seconds) const {
  const double phase = 2.0 * 3.14159265358979 * seconds / period;
  const double yaw = (centreYaw + swayDegrees * std::sin(phase)) * 3.14159265358979 / 180.0;
  return target + Vector3{static_cast<float>(std::sin(yaw)) * distance, height,
                          static_cast<float>(std::cos(yaw)) * distance};
}

void MenuCameraDrift::Place() {
  transform->SetPosition(PositionAt(Time::SinceStart()));
  transform->LookAt(target);
}

}  // namespace wh
