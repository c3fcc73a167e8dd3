// Lamps of a traffic car.
#include "platform/packages/traffic/TrafficVehicleLights.h"

#include <cstdint>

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
  // The fraction of the blink's period, as fmod would give it (both round toward zero), without
  // its library call: this is asked every step.
  const float periods = time * kBlinkHz;
  return periods - static_cast<float>(static_cast<int64_t>(periods)) < 0.5f;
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
