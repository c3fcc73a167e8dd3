/*
 * Turns the bus's movement into a damped chase pose: a yaw and a height are carried between
 * frames, and the camera position is rebuilt from them. Reset seeds that state and finds the
 * vehicle; Tick measures the target's velocity, eases yaw and height, derives the wanted position,
 * shortens it against obstacles, then places and aims the node. WantedPosition reads
 * currentRotation and m_selfHeight, so both have to be updated before it is called.
 */
#include "camera/CameraSmoothFollow.h"

#include "camera/Torv_Camera.h"
#include "platform/core/Angles.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

float YawOf(const Transform* t) {
  return t->EulerAngles().y;
}

}  // namespace

void CameraSmoothFollow::Initialize(Transform* self, Transform*) {
  m_camera = self ? self->GetComponentInChildren<Camera>(true) : nullptr;
}

// Leaves the node where it is and takes over its present yaw and height, so damping starts from
// the current view instead of jumping. Until this has found a vehicle, PullIn returns positions
// unchanged.
void CameraSmoothFollow::Reset(Transform* self, Transform* target, const Vector3& targetOffset) {
  if (!target) return;
  m_vehicle = target->GetComponent<Torv_CarControllerV3>();
  m_smoothLastPos = target->Position() + targetOffset;
  // Gives the smoothed velocity a heading before the bus has moved; its yaw is what followVelocity
  // steers by.
  m_smoothVelocity = target->Forward() * 2.0f;
  m_smoothTargetAngle = YawOf(target);
  if (self) {
    m_selfRotationAngle = YawOf(self);
    m_selfHeight = self->Position().y;
  }
}

Vector3 CameraSmoothFollow::WantedPosition(Transform* target, const Vector3& targetOffset) const {
  const Vector3 f = currentRotation * Vector3::Forward();
  const Vector3 t = target->Position();
  return {t.x + targetOffset.x - f.x * distance, m_selfHeight,
          t.z + targetOffset.z - f.z * distance};
}

Vector3 CameraSmoothFollow::PullIn(const Vector3& wanted, const Vector3& targetOffset,
                                   Transform* orgtarget) {
  if (!m_vehicle || !controller || !controller->cameraCollisions) return wanted;
  // Cast from above the bus root rather than the camera target, which may sit inside the body.
  const Vector3 o =
      orgtarget->Position() + targetOffset + Vector3::Up() * (height * viewHeightRatio);
  if (m_camera) {
    const Vector3 d = wanted - o;
    const Vector3 u = d.Normalized();
    const float nearClip = m_camera->nearClipPlane;
    // A sphere as big as the near plane's half-height keeps the near plane out of the wall.
    const float r = nearClip * Mathf::Tan(m_camera->fieldOfView * 0.5f * Mathf::kDeg2Rad) + 0.1f;
    // Ends the cast one near clip distance short of the wanted point: 10 away with a near plane of
    // 0.3 casts 9.7.
    const float m = d.Magnitude() - nearClip;
    const float s = m_vehicle->SphereRaycastOthers(o, u, r, m, controller->collisionMask);
    return o + u * s;
  }
  return m_vehicle->RaycastOthers(o, wanted, controller->collisionMask);
}

void CameraSmoothFollow::Tick(Transform* self, Transform* target, Transform* targetY,
                              const Vector3& targetOffset, float deltaTime, Transform* orgtarget) {
  if (!orgtarget || !target || !targetY || !self) return;
  const Vector3 aimBase = target->Position() + targetOffset;
  Vector3 v = Vector3::Zero();
  if (deltaTime != 0.0f) v = (aimBase - m_smoothLastPos) / deltaTime;
  if (lookBehind) v = -v;
  m_smoothLastPos = aimBase;
  v.y = 0.0f;
  // Slow movement keeps the last heading, since the direction of a tiny step is mostly noise: 0.01
  // in 0.02 s is a speed of 0.5 and is ignored.
  if (v.Magnitude() > 1.0f) {
    const float t = Mathf::Clamp01(velocityDamping * deltaTime);
    m_smoothVelocity = Vector3::LerpUnclamped(m_smoothVelocity, v, t);
    m_smoothTargetAngle = Yaw(m_smoothVelocity);
  }
  if (!followVelocity) m_smoothTargetAngle = YawOf(target);
  // Damping closes a share of the remaining gap per frame: 3 * 0.02 s takes 6% of the angle, so
  // the swing slows as it nears its goal.
  m_selfRotationAngle =
      Mathf::LerpAngle(m_selfRotationAngle, m_smoothTargetAngle, rotationDamping * deltaTime);
  m_selfHeight = Mathf::Lerp(m_selfHeight, targetY->Position().y + targetOffset.y + height,
                             heightDamping * deltaTime);
  currentRotation = Quaternion::Euler(0.0f, m_selfRotationAngle, 0.0f);
  Vector3 p = WantedPosition(target, targetOffset);
  const Vector3 a = GetLookAtPlayerVector(target, targetOffset, orgtarget);
  p = PullIn(p, targetOffset, orgtarget);
  self->SetPosition(p);
  self->LookAt(a, Vector3::Up());
}

Vector3 CameraSmoothFollow::GetLookAtPlayerVector(Transform* target, const Vector3& targetOffset,
                                                  Transform*) const {
  if (!target) return Vector3::Zero();
  return target->Position() + targetOffset + Vector3::Up() * (height * viewHeightRatio);
}

Vector3 CameraSmoothFollow::GetCamExactPositionBehindPlayer(Transform* target, Transform* targetY,
                                                            const Vector3& targetOffset,
                                                            Transform* orgtarget) {
  if (!orgtarget || !target || !targetY) return Vector3::Zero();
  // Yaw and height jump to their goals, so a Tick that follows directly has no old gap to close.
  m_smoothTargetAngle = followVelocity ? Yaw(m_smoothVelocity) : YawOf(target);
  m_selfRotationAngle = m_smoothTargetAngle;
  m_selfHeight = targetY->Position().y + targetOffset.y + height;
  currentRotation = Quaternion::Euler(0.0f, m_selfRotationAngle, 0.0f);
  return PullIn(WantedPosition(target, targetOffset), targetOffset, orgtarget);
}

}  // namespace wh
