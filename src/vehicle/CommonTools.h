// Small numeric helpers of the vehicle family: the biased interpolation that shapes the drive
// force over speed, with a one-entry cache of its exponent.
#pragma once

namespace wh {

// Remembers the last bias and its exponent, so the logarithm is taken only when the bias changes.
struct BiasLerpContext {
  float lastBias = -1.0f;
  float lastExponent = 0.0f;
};

class CommonTools {
 public:
  // Maps x in -1..1 onto a curve bent by `bias` (0.5 is the straight line; above it the curve
  // rises early, below it late), keeping the sign of x.
  static float BiasedLerp(float x, float bias, BiasLerpContext& context);
  // The raw bias curve for x in 0..1: x raised to -log2(bias).
  static float BiasRaw(float x, float bias, BiasLerpContext& context);
};

}  // namespace wh
