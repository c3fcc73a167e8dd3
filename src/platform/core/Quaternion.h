// Unit quaternions for orientations in the left-handed world (y up, z forward, x right).
// Angles are degrees; a positive angle about an axis turns clockwise when seen from the axis'
// tip (so a positive yaw turns Forward towards Right, a positive pitch about Right turns Forward
// downward). Euler angles apply z, then x, then y.
#pragma once

#include <fmt/format.h>

#include "platform/core/Vector3.h"

namespace wh {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // Default construction is the identity rotation, not an all-zero quaternion.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by angleDegrees about axis (need not be unit length; zero gives the identity).
  static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
  // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward): roll first, then pitch,
  // then yaw.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Rotation whose Forward is `forward` and whose Up is as close to `up` as it can be.
  // A zero forward gives the identity; an up parallel to forward falls back to the shortest
  // rotation from Forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // Shortest rotation that turns direction `from` onto direction `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static Quaternion Inverse(const Quaternion& q);
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees (0..180) of the rotation that takes a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Interpolations take the short way round and return unit quaternions; t is clamped except
  // in SlerpUnclamped.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past to.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);
  static Quaternion Normalize(const Quaternion& q) { return q.Normalized(); }

  Quaternion Inverse() const { return Inverse(*this); }
  // Unit length; a zero quaternion becomes the identity.
  Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }
  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  // For pitch within +-90 they are the angles Euler was given (modulo 360).
  Vector3 EulerAngles() const;
  // Angle in degrees (0..360) and unit axis; the identity gives 0 about Right.
  void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
};

// a * b applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates the vector v by q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Same rotation (q and -q count as equal) to within about a sixth of a degree.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  float d = Quaternion::Dot(a, b);
  return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

}  // namespace wh

template <>
struct fmt::formatter<wh::Quaternion> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const wh::Quaternion& q, Context& ctx) const {
    return fmt::format_to(ctx.out(), "({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
  }
};
