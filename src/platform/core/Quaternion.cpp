// Bodies of the quaternion constructions, conversions and interpolations.
#include "platform/core/Quaternion.h"

#include <cmath>

namespace wh {

namespace {

// Quaternion of the rotation matrix whose columns are the unit vectors r, u, f.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four candidates to stay accurate for every rotation.
  if (trace > 0.0f) {
    // For a unit quaternion trace + 1 is 4w², so s is 1 / (4w): the identity has trace 3, giving s
    // = 0.25 and w = 1.
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
  } else if (m00 > m11 && m00 > m22) {
    // Here s is four times x, the largest component: a half turn about Right has diagonal 1, -1,
    // -1, so s = 4 and x = 1. The next two branches do the same for y and z.
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Folds 360 back to 0, so the result stays in [0, 360) even when rounding in Repeat lands on the
// upper end.
float WrapDegrees360(float degrees) {
  float r = Mathf::Repeat(degrees, 360.0f);
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  // Quaternions hold the half angle: 90 degrees about Up gives y and w both about 0.707.
  const float half = angleDegrees * Mathf::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) *
         AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  // The cross product vanishes when up is zero or parallel to forward, which leaves no right axis
  // to normalise.
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  const float d = Vector3::Dot(a, b);
  // Near opposite directions both the cross product and 1 + d approach zero, so the formula at the
  // end would have nothing to normalise.
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis at right angles to them.
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    // Right fails as the helper when a lies along it; Up is then perpendicular to a.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is tan(angle /
  // 2), so normalising yields the half-angle form without trigonometry.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqr = Dot(q, q);
  if (sqr == 0.0f) return Identity();
  // Dividing by the squared length keeps this a true inverse for quaternions that are not unit
  // length.
  const float inv = 1.0f / sqr;
  return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation keeps small angles precise where acos of a dot would not.
  const Quaternion r = Inverse(a.Normalized()) * b.Normalized();
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // fabs treats r and -r alike and caps the result at 180: w = -0.707 with s = 0.707 gives 90, not
  // 270.
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // b and -b are the same rotation; the sign picks the one nearer a.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float k = 1.0f - t;
  return Quaternion(a.x * k + b.x * sign * t, a.y * k + b.y * sign * t, a.z * k + b.z * sign * t,
                    a.w * k + b.w * sign * t)
      .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to d = 1 sinTheta tends to zero and the weights below would divide by it, so nearly
  // equal rotations are blended linearly.
  if (d > 0.9995f) return LerpUnclamped(a, b, t);
  const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb)
      .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // The zero test also guards the division below. With 90 degrees between the two and a delta of
  // 30, t is 1/3.
  if (angle == 0.0f || maxDegreesDelta >= angle) return to.Normalized();
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalized();
  // Entries of the rotation matrix Ry * Rx * Rz that the angles are read from.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float cosX = std::sqrt(m10 * m10 + m11 * m11);
  // cosX is never negative, so pitch comes out within +-90 before wrapping; -30 is returned as
  // 330.
  const float ex = std::atan2(-m12, cosX);
  float ey, ez;
  if (cosX > 1e-4f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
    ey = std::atan2(-m20, m00);
    // At pitch 90 only yaw minus roll shows in the matrix: Euler(90, 50, 20) reads back as (90,
    // 30, 0).
    ez = 0.0f;
  }
  return {WrapDegrees360(ex * Mathf::kRad2Deg), WrapDegrees360(ey * Mathf::kRad2Deg),
          WrapDegrees360(ez * Mathf::kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
  const Quaternion q = Normalized();
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  // w keeps its sign here, unlike in Angle, so the result can pass 180.
  angleDegrees = 2.0f * std::atan2(s, q.w) * Mathf::kRad2Deg;
  if (s < 1e-7f) {
    angleDegrees = 0.0f;
    axis = Vector3::Right();
    return;
  }
  axis = {q.x / s, q.y / s, q.z / s};
}

}  // namespace wh
