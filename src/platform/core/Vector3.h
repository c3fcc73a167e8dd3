// Three-component float vector for positions, directions and scales in the world
// (y up, z forward, x right; left-handed).
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector2.h"

namespace wh {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  float& operator[](int i) {
    switch (i) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
    }
    throw std::out_of_range(fmt::format("Vector3 index {} is not 0, 1 or 2", i));
  }
  float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

  constexpr Vector2 Xy() const { return {x, y}; }
  // The ground-plane part (x, z), as maps and minimaps use it.
  constexpr Vector2 Xz() const { return {x, z}; }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit length, or zero for a vector too short to have a direction.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // In this left-handed frame Cross(Up, Forward) = Right and Cross(Forward, Right) = Up.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
  }
  // Steps towards target by at most maxDistanceDelta and never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
    float dist = d.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    float f = maxDistanceDelta / dist;
    return {current.x + d.x * f, current.y + d.y * f, current.z + d.z * f};
  }
  // The part of v along onNormal (any length); zero when onNormal is zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) return Zero();
    float f = Dot(v, onNormal) / sqr;
    return {onNormal.x * f, onNormal.y * f, onNormal.z * f};
  }
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Mirrors direction off the plane with the given unit normal.
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    float f = -2.0f * Dot(normal, direction);
    return {direction.x + f * normal.x, direction.y + f * normal.y, direction.z + f * normal.z};
  }
  // Unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::kRad2Deg;
  }
  // Angle from `from` to `to` in degrees, positive when it turns clockwise seen from the tip of
  // axis looking down it (so about Up, Forward to Right is +90, as a positive yaw is).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    float f = maxLength / std::sqrt(sqr);
    return {v.x * f, v.y * f, v.z * f};
  }
  // Vector counterpart of Mathf::SmoothDamp: never passes the target.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed = Mathf::kInfinity,
                            float deltaTime = 0.02f);
  // Turns a towards b as directions (by angle) while interpolating the length; t clamped.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Rotates current towards target by at most maxRadiansDelta and changes its length by at
  // most maxMagnitudeDelta, never past the target.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
// Equal when closer than 1e-5: exact float equality is too brittle for gameplay checks.
inline bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).SqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

}  // namespace wh

template <>
struct fmt::formatter<wh::Vector3> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const wh::Vector3& v, Context& ctx) const {
    return fmt::format_to(ctx.out(), "({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
  }
};
