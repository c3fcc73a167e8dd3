#include "content/environment/WeatherLook.h"

namespace wh {

RenderSettings WeatherLook(bool night, bool rainy) {
  RenderSettings settings = night ? RenderSettings::NightLook() : RenderSettings::DayLook();
  if (!rainy && !night) {
    // A light haze that swallows the far end of the world and meets the sky at the horizon.
    settings.fog = true;
    settings.fogMode = RenderSettings::FogMode::Linear;
    settings.fogStartDistance = 150.0f;
    settings.fogEndDistance = 1400.0f;
    settings.fogColor = Color(0.7f, 0.78f, 0.87f);
  }
  if (!rainy) return settings;
  settings.fog = true;
  settings.fogMode = RenderSettings::FogMode::ExponentialSquared;
  settings.fogDensity = night ? 0.012f : 0.008f;
  settings.fogColor = night ? Color(0.08f, 0.09f, 0.12f) : Color(0.55f, 0.58f, 0.62f);
  settings.skyZenithColor = night ? Color(0.03f, 0.035f, 0.05f) : Color(0.42f, 0.46f, 0.52f);
  settings.skyHorizonColor = settings.fogColor;
  settings.ambientLight = settings.ambientLight * 0.8f;
  // An overcast sky casts no sharp shadows.
  settings.sunShadows = false;
  return settings;
}

}  // namespace wh
