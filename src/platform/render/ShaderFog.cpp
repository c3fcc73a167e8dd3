#include "platform/render/ShaderFog.h"

namespace wh {

ShaderFog ShaderFog::From(const RenderSettings& settings) {
  ShaderFog fog;
  fog.color = settings.fogColor;
  fog.density = settings.fogDensity;
  fog.start = settings.fogStartDistance;
  fog.end = settings.fogEndDistance;
  if (!settings.fog) return fog;
  switch (settings.fogMode) {
    case RenderSettings::FogMode::Linear:
      fog.mode = kLinear;
      break;
    case RenderSettings::FogMode::Exponential:
      fog.mode = kExponential;
      break;
    case RenderSettings::FogMode::ExponentialSquared:
      fog.mode = kExponentialSquared;
      break;
  }
  return fog;
}

}  // namespace wh
