// Bodies of the longer Vector2 helpers.
#include "platform/core/Vector2.h"

namespace wh {

// Moves current towards targetIn like a critically damped spring and returns the new position,
// while velocity carries the speed between calls, so the caller must pass the same variable back
// each step.
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The spring's lag is capped, so a limit of 10 with smoothTime 0.5 lets it pull across 5 units
  // at most.
  const Vector2 change = ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
  const Vector2 target = current - change;
  const Vector2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;
  // A positive dot means output has gone past targetIn, so it lands there exactly and drops its
  // speed instead of swinging back.
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = Zero();
  }
  return output;
}

}  // namespace wh
