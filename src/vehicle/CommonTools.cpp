// Biased interpolation with a cached exponent.
#include "vehicle/CommonTools.h"

#include <cmath>

namespace wh {

float CommonTools::BiasRaw(float x, float bias, BiasLerpContext& context) {
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  // A repeated bias skips the logarithm; the end checks on x come first, so x of 0 or 1 neither
  // reads nor changes the cache.
  if (context.lastBias == bias) return std::pow(x, context.lastExponent);
  if (bias <= 0.0f) return 0.0f;
  if (bias >= 1.0f) return 1.0f;
  if (bias == 0.5f) return x;
  context.lastBias = bias;
  // The factor is about -1/ln 2: bias 0.25 gives exponent 2, so x = 0.5 maps to 0.25.
  context.lastExponent = std::log(bias) * -1.4427f;
  return std::pow(x, context.lastExponent);
}

float CommonTools::BiasedLerp(float x, float bias, BiasLerpContext& context) {
  const float a = std::fabs(x);
  // Above 0.5 the curve is mirrored: x = 0.5 with bias 0.75 becomes 1 - 0.25 = 0.75.
  const float y =
      bias > 0.5f ? 1.0f - BiasRaw(1.0f - a, 1.0f - bias, context) : BiasRaw(a, bias, context);
  return x < 0.0f ? -y : y;
}

}  // namespace wh
