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

bool TrafficVehicleLights::BlinkOn(float time) {
  return std::fmod(time * kBlinkHz, 1.0f) < 0.5f;
}

void TrafficVehicleLights::ShowLook(int look) {
  shown_ = look;
  const bool braking = look & 1;
  const bool left = look & 2;
  const bool right = look & 4;
  for (LensFlare* lamp : brakeLamps) lamp->brightness = braking ? 1.0f : 0.15f;
  for (LensFlare* lamp : leftIndicators) lamp->brightness = left ? 1.0f : 0.0f;
  for (LensFlare* lamp : rightIndicators) lamp->brightness = right ? 1.0f : 0.0f;
}

}  // namespace wh
