// The bus's last good pose and the judgement of its state.
#include "vehicle/VehicleSafetyNet.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace wh {
namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// The finite test must come first: comparisons with NaN are false, so a NaN position would slip
// past every limit below and be judged Good.
VehicleSafetyNet::Verdict VehicleSafetyNet::Judge(const Pose& pose, const Vector3& velocity,
                                                  const Vector3& angularVelocity,
                                                  const Limits& limits) {
  if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(velocity) ||
      !Finite(angularVelocity)) {
    return Verdict::NonFinite;
  }
  // This is the squared length, 1 for a proper rotation and 0 for an all-zero one.
  const float rotationLength =
      pose.rotation.x * pose.rotation.x + pose.rotation.y * pose.rotation.y +
      pose.rotation.z * pose.rotation.z + pose.rotation.w * pose.rotation.w;
  if (rotationLength < 0.5f) return Verdict::NonFinite;  // a degenerate rotation is no pose
  // The limits themselves still count as inside: with a floor of -50, a height of -50 is Good and
  // -51 is OutOfWorld.
  if (pose.position.y < limits.floorHeight || pose.position.Magnitude() > limits.maxDistance ||
      velocity.Magnitude() > limits.maxSpeed ||
      angularVelocity.Magnitude() > limits.maxAngularSpeed) {
    return Verdict::OutOfWorld;
  }
  return Verdict::Good;
}

std::string_view VehicleSafetyNet::Describe(Verdict verdict) {
  switch (verdict) {
    case Verdict::Good:
      return "in the world";
    case Verdict::NonFinite:
      return "not a number";
    case Verdict::OutOfWorld:
      return "out of the world";
  }
  return "";
}

Quaternion VehicleSafetyNet::UprightAtHeading(const Quaternion& rotation) {
  if (!Finite(rotation)) return Quaternion::Identity();
  // The heading of the forward axis laid flat; a bus standing on its nose or tail takes it from
  // its floor side instead.
  Vector3 forward = rotation * Vector3::Forward();
  forward.y = 0.0f;
  if (forward.SqrMagnitude() < 1e-6f) {
    forward = rotation * Vector3::Down();
    forward.y = 0.0f;
  }
  if (!Finite(forward) || forward.SqrMagnitude() < 1e-6f) return Quaternion::Identity();
  // Yaw 0 faces along +z, hence x before z: a forward of (1, 0, 0) gives 90 degrees.
  const float yaw = std::atan2(forward.x, forward.z) * Mathf::kRad2Deg;
  return Quaternion::Euler(0.0f, yaw, 0.0f);
}

// `unlogged` is written only when the result is true. With calls at 0, 0.4, 0.8 and 1.0 s, the
// first and last are logged, and the last reports 2. The flag lets the first call through whatever
// `now` is.
bool VehicleSafetyNet::ShouldLog(double now, int& unlogged) {
  if (logged_ && now - lastLogTime_ < 1.0) {
    ++unlogged_;
    return false;
  }
  logged_ = true;
  lastLogTime_ = now;
  unlogged = unlogged_;
  unlogged_ = 0;
  return true;
}

// Zero motion is passed so that the pose alone decides, against the default limits. A rejected
// pose leaves the earlier one in place.
void VehicleSafetyNet::Start(const Pose& pose) {
  if (Judge(pose, Vector3::Zero(), Vector3::Zero(), Limits{}) == Verdict::Good) lastGood_ = pose;
}

}  // namespace wh
