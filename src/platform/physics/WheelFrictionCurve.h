// Tyre friction of a wheel collider as a function of slip: rises to the extremum, then falls to
// the asymptote; the result is scaled by stiffness (0: the wheel gives no tyre force at all).
#pragma once

namespace wh {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Friction coefficient at this slip (sign follows the slip).
  float Evaluate(float slip) const;
};

}  // namespace wh
