// A traffic car's lamps: headlights (the front-lights node's children carry their flares), brake
// lamps lit while the car slows or stands, and indicators blinking before a turn.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace wh {

class LensFlare;
class TrafficVehicle;

class TrafficVehicleLights : public Behaviour {
 public:
  static constexpr float kBlinkHz = 1.5f;

  Transform* frontLights = nullptr;
  std::vector<LensFlare*> brakeLamps;
  std::vector<LensFlare*> leftIndicators;
  std::vector<LensFlare*> rightIndicators;
  TrafficVehicle* vehicle = nullptr;

  void SetHeadlights(bool on);
  bool HeadlightsOn() const;
  // Whether a blinking indicator is lit at this time.
  static bool BlinkOn(float time);
  // Drives brake lamps and indicators from the car's state; called each step by the manager, for
  // every car, so the usual case (nothing to change) stays inline.
  void Show(bool braking, int indicator, bool blinkOn) {
    const int look = braking | (indicator < 0 && blinkOn) << 1 | (indicator > 0 && blinkOn) << 2;
    if (look != shown_) ShowLook(look);
  }

 private:
  void ShowLook(int look);

  // What the lamps show now, so a step that changes nothing leaves them alone.
  int shown_ = -1;
};

}  // namespace wh
