// Lamps of a traffic car.
#include "platform/packages/traffic/TrafficVehicleLights.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/LensFlare.h"

namespace wh {

void TrafficVehicleLights::SetHeadlights(bool on) {
  if (frontLights) frontLights->gameObject->SetActive(on);
}

bool TrafficVehicleLights::HeadlightsOn() const {
  return frontLights && frontLights->gameObject->ActiveSelf();
}

void TrafficVehicleLights::Show(bool braking, int indicator, float time) {
  for (LensFlare* lamp : brakeLamps) lamp->brightness = braking ? 1.0f : 0.15f;
  bool blinkOn = std::fmod(time * kBlinkHz, 1.0f) < 0.5f;
  for (LensFlare* lamp : leftIndicators) lamp->brightness = indicator < 0 && blinkOn ? 1.0f : 0.0f;
  for (LensFlare* lamp : rightIndicators) {
    lamp->brightness = indicator > 0 && blinkOn ? 1.0f : 0.0f;
  }
}

}  // namespace wh
