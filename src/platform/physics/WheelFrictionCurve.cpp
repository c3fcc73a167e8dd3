// The tyre friction curve: a smooth rise to the extremum, a linear fall to the asymptote.
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace wh {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float value;
  if (s <= extremumSlip) {
    const float t = extremumSlip > 0 ? s / extremumSlip : 1.0f;
    // Hermite ease from 0 to the extremum with zero slope at the top.
    value = extremumValue * t * (2.0f - t);
  } else if (s < asymptoteSlip) {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * t;
  } else {
    value = asymptoteValue;
  }
  return std::copysign(value * std::max(0.0f, stiffness), slip);
}

}  // namespace wh
