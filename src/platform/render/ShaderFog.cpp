/*
 * Turns the scene's fog settings into the plain values a shader takes, and works out from them how
 * far anything can still be seen through the fog. From() fills the values and HiddenBeyond() reads
 * only those, so its answer follows the mode chosen there.
 */
#include "platform/render/ShaderFog.h"

#include <cmath>
#include <limits>

namespace wh {

ShaderFog ShaderFog::From(const RenderSettings& settings) {
  ShaderFog fog;
  fog.color = settings.fogColor;
  fog.density = settings.fogDensity;
  fog.start = settings.fogStartDistance;
  fog.end = settings.fogEndDistance;
  // Colour and distances are copied even with fog off; the mode staying kNone is what disables it.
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

float ShaderFog::HiddenBeyond() const {
  // exp(-x) < 1/510 beyond x = ln 510.
  constexpr float kLn510 = 6.2344f;
  switch (mode) {
    case kLinear:
      // With start 0 and end 300 this gives about 299.4.
      return end > start ? end - (end - start) / 510.0f : std::numeric_limits<float>::infinity();
    case kExponential:
      return density > 0.0f ? kLn510 / density : std::numeric_limits<float>::infinity();
    case kExponentialSquared:
      // The exponent is squared here, hence the root: density 0.01 gives about 250, against 623
      // for plain exponential fog.
      return density > 0.0f ? std::sqrt(kLn510) / density : std::numeric_limits<float>::infinity();
    default:
      return std::numeric_limits<float>::infinity();
  }
}

}  // namespace wh
