// Two-component float vector for screen positions, interface layout and planar gameplay maths.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/MathUtil.h"

namespace wh {

// Holds two floats by value and supplies the arithmetic, interpolation, angle and length-limiting
// helpers that work on them. Most helpers are static and return a new vector, while the compound
// operators and Normalize change the object in place. Lengths, distances and the equality test all
// go through SqrMagnitude, and both angle helpers build on Dot and Cross. SmoothDamp also writes
// to the velocity its caller owns.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

  // Returns a reference so a component can be assigned by index; an index other than 0 or 1
  // throws.
  float& operator[](int i) {
    switch (i) {
      case 0:
        return x;
      case 1:
        return y;
    }
    throw std::out_of_range(fmt::format("Vector2 index {} is not 0 or 1", i));
  }
  // Borrows the switch of the non-const overload; the cast does no harm because the component is
  // only read and returned by value.
  float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit length, or zero for a vector too short to have a direction.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  // z of the 3D cross product: positive when b lies counter-clockwise of a.
  static float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15. Lerp clamps t first.
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static float Distance(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y).Magnitude();
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 d(target.x - current.x, target.y - current.y);
    float dist = d.Magnitude();
    // The zero test matters when maxDelta is negative, since equal points would otherwise divide 0
    // by 0. A normal step from (0, 0) to (3, 4) with maxDelta 1 has dist 5 and gives (0.6, 0.8).
    if (dist <= maxDelta || dist == 0.0f) return target;
    return {current.x + d.x / dist * maxDelta, current.y + d.y / dist * maxDelta};
  }
  // The normal must be of unit length, or the result is scaled wrongly. Direction (1, -1) off
  // normal (0, 1) has dot -1, so f is 2 and the result is (1, 1).
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    float f = -2.0f * Dot(normal, direction);
    return {direction.x + f * normal.x, direction.y + f * normal.y};
  }
  // The vector turned a quarter counter-clockwise.
  static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Unsigned angle in degrees, 0..180.
  static float Angle(const Vector2& from, const Vector2& to) {
    // Both arguments grow with the two lengths, which cancel out in atan2, so the inputs need not
    // be normalized.
    return std::atan2(std::fabs(Cross(from, to)), Dot(from, to)) * Mathf::kRad2Deg;
  }
  // Signed angle in degrees, positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    return std::atan2(Cross(from, to), Dot(from, to)) * Mathf::kRad2Deg;
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.SqrMagnitude();
    // Comparing squares skips the square root for vectors already short enough, and an infinite
    // maxLength returns v unchanged. Limiting (3, 4) to 2 compares 25 with 4, then scales by 0.4
    // to (1.2, 1.6).
    if (sqr <= maxLength * maxLength) return v;
    float f = maxLength / std::sqrt(sqr);
    return {v.x * f, v.y * f};
  }
  // Pass the real step as deltaTime whenever it is not 0.02, or the smoothing runs at the wrong
  // rate.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed = Mathf::kInfinity,
                            float deltaTime = 0.02f);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
  return {v.x / s, v.y / s};
}
// Equal when closer than 1e-5: exact float equality is too brittle for gameplay checks.
inline bool operator==(const Vector2& a, const Vector2& b) {
  // The limit is 1e-5 squared. Such equality does not chain: a may equal b and b equal c while a
  // differs from c, so it does not suit hash keys.
  return (a - b).SqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
  return !(a == b);
}

}  // namespace wh

template <>
struct fmt::formatter<wh::Vector2> {
  // Consumes no format options, so only a plain {} works for a vector; the precision is fixed in
  // format below.
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const wh::Vector2& v, Context& ctx) const {
    return fmt::format_to(ctx.out(), "({:.2f}, {:.2f})", v.x, v.y);
  }
};
