// Four-component float vector: homogeneous points for matrices and packed shader parameters.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector3.h"

namespace wh {

// Holds four floats and does its arithmetic component by component, with w treated like the other
// three. The compound operators change the vector in place, while the free operators and static
// helpers return new values. Length, distance, normalising and equality all rest on SqrMagnitude,
// so w counts in each of them.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  float& operator[](int i) {
    switch (i) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
      case 3:
        return w;
    }
    throw std::out_of_range(fmt::format("Vector4 index {} is not 0 to 3", i));
  }
  // The const_cast borrows the switch above, range check included; the component comes back by
  // value, so nothing is written through it.
  float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

  // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
  constexpr Vector3 Xyz() const { return {x, y, z}; }

  float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector4 Normalized() const {
    float m = Magnitude();
    // A length of 1e-5 or less gives zero instead of a division by almost nothing; a NaN length
    // fails the comparison and gives zero too. (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0,
    // 0.8).
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  // s is a copy, so v /= v.w divides every component by the old w: (2, 4, 6, 2) becomes (1, 2, 3,
  // 1).
  Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }

  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // A t outside 0 to 1 runs past the ends: from 2 to 10, t = 1.5 gives 14.
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
  }
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Equal means less than 1e-5 apart, since 1e-10 is that distance squared. This is not transitive:
// a may equal b and b equal c while a differs from c.
inline bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).SqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

}  // namespace wh

template <>
struct fmt::formatter<wh::Vector4> {
  // Consumes no format options, so only a plain {} is accepted.
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const wh::Vector4& v, Context& ctx) const {
    return fmt::format_to(ctx.out(), "({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
  }
};
