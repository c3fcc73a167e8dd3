// Scalar helpers for gameplay code: clamping, interpolation, angle arithmetic in degrees and
// critically damped smoothing. Everything is float and inline; nothing here allocates.
#pragma once

#include <cmath>
#include <limits>

namespace wh::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Relative tolerance of Approximately, and its absolute floor near zero.
inline constexpr float kEpsilon = 1e-6f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float v) {
  return std::fabs(v);
}
inline int Abs(int v) {
  return v < 0 ? -v : v;
}
inline float Min(float a, float b) {
  return a < b ? a : b;
}
inline int Min(int a, int b) {
  return a < b ? a : b;
}
inline float Max(float a, float b) {
  return a > b ? a : b;
}
inline int Max(int a, int b) {
  return a > b ? a : b;
}

inline float Sqrt(float v) {
  return std::sqrt(v);
}
inline float Sin(float radians) {
  return std::sin(radians);
}
inline float Cos(float radians) {
  return std::cos(radians);
}
inline float Tan(float radians) {
  return std::tan(radians);
}
inline float Asin(float v) {
  return std::asin(v);
}
inline float Acos(float v) {
  return std::acos(v);
}
inline float Atan(float v) {
  return std::atan(v);
}
inline float Atan2(float y, float x) {
  return std::atan2(y, x);
}
inline float Pow(float v, float p) {
  return std::pow(v, p);
}
inline float Exp(float v) {
  return std::exp(v);
}
inline float Log(float v) {
  return std::log(v);
}
inline float Log10(float v) {
  return std::log10(v);
}
inline float Floor(float v) {
  return std::floor(v);
}
inline float Ceil(float v) {
  return std::ceil(v);
}

inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

// +1 for zero (and for NaN), so a sign can always be used as a factor.
inline float Sign(float v) {
  return v < 0.0f ? -1.0f : 1.0f;
}

inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// Where v lies between a and b as 0..1; 0 when both ends are equal.
inline float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

// Steps current towards target by at most maxDelta and never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

inline bool Approximately(float a, float b) {
  return Abs(b - a) <= Max(kEpsilon * Max(Abs(a), Abs(b)), kEpsilon);
}

// t wrapped into [0, length): unlike fmod it also wraps negative values upward.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Goes 0 -> length -> 0 as t rises through 2 * length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// Shortest signed difference target - current in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Interpolates angles in degrees the shorter way round; t is clamped.
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target that reaches it in roughly smoothTime seconds,
// limited to maxSpeed, and never overshoots. velocity is the caller's state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = kInfinity, float deltaTime = 0.02f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed = kInfinity, float deltaTime = 0.02f);

// Hermite-eased interpolation from `from` to `to`; t is clamped.
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float v) {
  float lower = std::floor(v);
  float diff = v - lower;
  if (diff > 0.5f) return lower + 1.0f;
  if (diff < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
inline int RoundToInt(float v) {
  return static_cast<int>(Round(v));
}
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}

}  // namespace wh::Mathf
