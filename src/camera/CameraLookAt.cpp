/*
 * Turns the rig toward the target and zooms its child camera, easing both by the same factor.
 * Activate stores the camera's field of view and near clip plane, and Deactivate puts them back so
 * that the zoom does not carry over into the next mode.
 */
#include "camera/CameraLookAt.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace wh {

void CameraLookAt::Initialize(Transform* self, Transform*) {
  m_camera = self ? self->GetComponentInChildren<Camera>(true) : nullptr;
}

void CameraLookAt::Activate(Transform*, Transform*, const Vector3&) {
  if (!m_camera) return;
  m_savedFieldOfView = m_camera->fieldOfView;
  m_savedNearClipPlane = m_camera->nearClipPlane;
  m_saved = true;
}

void CameraLookAt::Deactivate(Transform*, Transform*, const Vector3&) {
  // Without a matching Activate the saved fields hold just their defaults, which must not be
  // written to the camera.
  if (!m_camera || !m_saved) return;
  m_camera->fieldOfView = m_savedFieldOfView;
  m_camera->nearClipPlane = m_savedNearClipPlane;
  m_saved = false;
}

void CameraLookAt::Tick(Transform* self, Transform* target, Transform*, const Vector3& targetOffset,
                        float deltaTime, Transform*) {
  if (!self || !target) return;
  // With damping 6 and a frame of 0.02 s, t is 0.12; the clamp stops a long frame from
  // overshooting.
  const float t = Mathf::Clamp01(damping * deltaTime);
  const Vector3 toTarget = target->Position() + targetOffset - self->Position();
  // Standing on the aim point gives no direction to look in, so the rotation is left alone.
  if (toTarget.SqrMagnitude() > 1e-8f) {
    self->SetRotation(Quaternion::Slerp(self->Rotation(), Quaternion::LookRotation(toTarget), t));
  }
  if (!m_camera) return;
  // The field of view that just holds a sphere of targetRadius at this distance.
  const float distance = Mathf::Max(toTarget.Magnitude(), 1e-3f);
  // A radius of 5 seen from 20 away needs about 28 degrees; from 5 away it needs 90, which the
  // default maximum cuts to 60.
  const float framing = 2.0f * Mathf::Atan(targetRadius / distance) * Mathf::kRad2Deg;
  const float wanted = Mathf::Clamp(framing, minFieldOfView, maxFieldOfView);
  m_camera->fieldOfView =
      Mathf::Clamp(Mathf::Lerp(m_camera->fieldOfView, wanted, t), minFieldOfView, maxFieldOfView);
}

}  // namespace wh
