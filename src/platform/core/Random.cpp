// PCG32 (XSH-RR output on a 64-bit linear congruential state) and the range mappings.
#include "platform/core/Random.h"

#include <cmath>

namespace wh {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
}

void Rng::Seed(std::uint64_t seed, std::uint64_t stream) {
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

void Rng::SetState(const State& s) {
  state_ = s.state;
  // The increment must be odd for the generator to have its full period.
  increment_ = s.increment | 1u;
}

std::uint32_t Rng::NextUInt() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
}

int Rng::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  // Reject the few lowest raw values that would make some results more likely than others.
  const std::uint32_t threshold = (0u - span) % span;
  std::uint32_t r;
  do {
    r = NextUInt();
  } while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Rng::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  // This form gives each end exactly at t = 0 and t = 1; the clamp catches rounding between.
  const float v = minInclusive * (1.0f - t) + maxInclusive * t;
  const float lo = Mathf::Min(minInclusive, maxInclusive);
  const float hi = Mathf::Max(minInclusive, maxInclusive);
  return Mathf::Clamp(v, lo, hi);
}

Vector3 Rng::InsideUnitSphere() {
  // Rejection from the cube: even over the ball and needs no trigonometry, whose last bits
  // differ between maths libraries.
  for (;;) {
    const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Rng::InsideUnitCircle() {
  for (;;) {
    const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Rng::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    const float sqr = p.SqrMagnitude();
    if (sqr > 1e-4f) return p / std::sqrt(sqr);
  }
}

Vector2 Rng::OnUnitCircle() {
  for (;;) {
    const Vector2 p = InsideUnitCircle();
    const float sqr = p.SqrMagnitude();
    if (sqr > 1e-4f) return p / std::sqrt(sqr);
  }
}

Quaternion Rng::RotationUniform() {
  // A direction drawn evenly in four dimensions is an evenly drawn rotation.
  for (;;) {
    const float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f), w = Range(-1.0f, 1.0f);
    const float sqr = x * x + y * y + z * z + w * w;
    if (sqr > 1e-4f && sqr <= 1.0f) {
      const float k = 1.0f / std::sqrt(sqr);
      return {x * k, y * k, z * k, w * k};
    }
  }
}

Rng& Random::Generator() {
  static Rng generator;
  return generator;
}

}  // namespace wh
