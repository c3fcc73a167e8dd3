// The day and night presets: night is a dark blue sky with little ambient light, so that
// headlights, street lights and flares carry the scene.
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderWorld.h"

namespace wh {

RenderSettings RenderSettings::DayLook() {
  return RenderSettings();
}

RenderSettings RenderSettings::NightLook() {
  RenderSettings s;
  s.ambientLight = {0.07f, 0.08f, 0.13f, 1.0f};
  s.sunShadows = false;
  s.fog = true;
  s.fogMode = FogMode::ExponentialSquared;
  s.fogColor = {0.03f, 0.04f, 0.08f, 1.0f};
  s.fogDensity = 0.012f;
  s.skyZenithColor = {0.01f, 0.015f, 0.05f, 1.0f};
  s.skyHorizonColor = {0.05f, 0.07f, 0.14f, 1.0f};
  s.skyGroundColor = {0.02f, 0.02f, 0.03f, 1.0f};
  return s;
}

RenderSettings& RenderSettings::Current() {
  return RenderWorld::Current().Settings();
}

}  // namespace wh
