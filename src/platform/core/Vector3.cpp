// Bodies of the longer Vector3 helpers: smoothing and rotation between directions.
#include "platform/core/Vector3.h"

namespace wh {

namespace {

// Any unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
  Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  return Vector3::Cross(v, other).Normalized();
}

}  // namespace

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  // Same critically damped spring as Mathf::SmoothDamp, on the whole vector at once so the
  // speed limit applies to the length of the change.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
  const Vector3 target = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = Zero();
  }
  return output;
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float ma = a.Magnitude();
  const float mb = b.Magnitude();
  if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 ua = a / ma;
  const Vector3 ub = b / mb;
  const float cosTheta = Dot(ua, ub);
  const float theta = std::atan2(Cross(ua, ub).Magnitude(), cosTheta);
  if (theta < 1e-5f) return LerpUnclamped(a, b, t);
  // The unit direction in the plane of a and b at right angles to a, towards b.
  Vector3 perp = ub - ua * cosTheta;
  perp = perp.SqrMagnitude() > 1e-12f ? perp.Normalized() : AnyPerpendicular(ua);
  const float angle = theta * t;
  const Vector3 dir = ua * std::cos(angle) + perp * std::sin(angle);
  return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float mc = current.Magnitude();
  const float mt = target.Magnitude();
  if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  const float theta = Angle(current, target) * Mathf::kDeg2Rad;
  const float t = theta > 0.0f ? Mathf::Min(1.0f, maxRadiansDelta / theta) : 1.0f;
  const Vector3 dir = SlerpUnclamped(current / mc, target / mt, t).Normalized();
  return dir * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

}  // namespace wh
